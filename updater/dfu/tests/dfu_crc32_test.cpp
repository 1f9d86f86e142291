// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace qv::dfu {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The common CRC-32 check value of "123456789" is 0xCBF43926; the DFU suffix
// keeps the register without the final inversion.
TEST(DfuCrc32, IsTheUninvertedCrc32) {
    EXPECT_EQ(DfuCrc32(AsBytes("123456789")), 0x340BC6D9u);
    EXPECT_EQ(DfuCrc32({}), 0xFFFFFFFFu);
}

TEST(DfuCrc32, ContinuesAcrossPieces) {
    const std::uint32_t head = UpdateDfuCrc32(kDfuCrcInitial, AsBytes("1234"));
    EXPECT_EQ(UpdateDfuCrc32(head, AsBytes("56789")), 0x340BC6D9u);
}

}  // namespace
}  // namespace qv::dfu
