// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/fpga_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::hard::fpga {
namespace {

// Checks the pure helpers behind the FPGA update: the guarded length word, the packet count and
// the 54-byte packets. A packet holds five header bytes, 48 data bytes and a closing flag.
TEST(FpgaCodec, TaggedLengthAndPacketCount) {
    EXPECT_TRUE(GuardMatches((0xA5Cu << 20) | 1234, 0xA5C));
    EXPECT_FALSE(GuardMatches((0xA5Du << 20) | 1234, 0xA5C));
    EXPECT_FALSE(GuardMatches(1234, 0xA5C));
    // The guard takes the upper 12 bits and the length the lower 20, so 1048575 is the largest
    // length.
    EXPECT_EQ(Length((0xA5Cu << 20) | 0xFFFFF), 1048575u);
    EXPECT_EQ(PacketCount(0), 0u);
    EXPECT_EQ(PacketCount(48), 1u);
    EXPECT_EQ(PacketCount(49), 2u);
    // 21845 full packets cover 1048560 bytes; the remaining 15 need one more.
    EXPECT_EQ(PacketCount(1048575), 21846u);
}

TEST(FpgaCodec, PacketsCarry48BytesAndFlagTheLast) {
    std::vector<std::uint8_t> data(49);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(0x80 + i);

    const Request first = EncodePacket(data.data(), 49, 0);
    EXPECT_EQ(first.length, 54u);
    const std::vector<std::uint8_t> header(first.bytes.begin(), first.bytes.begin() + 5);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 54, 3, 0, 4}));
    for (int i = 0; i < 48; ++i) EXPECT_EQ(first.bytes[5 + i], data[i]);
    EXPECT_EQ(first.bytes[53], 0);

    const Request second = EncodePacket(data.data(), 49, 1);
    EXPECT_EQ(second.bytes[5], data[48]);
    // Unused data bytes are zero, and the packet keeps its full length.
    for (int i = 6; i < 53; ++i) EXPECT_EQ(second.bytes[i], 0) << i;
    EXPECT_EQ(second.bytes[53], 1);

    // Exactly 48 bytes fill one packet, which is itself flagged as last; no empty packet follows.
    const Request only = EncodePacket(data.data(), 48, 0);
    EXPECT_EQ(only.bytes[52], data[47]);
    EXPECT_EQ(only.bytes[53], 1);

    EXPECT_EQ(EncodePrepareFirst().bytes[4], 2);
    EXPECT_EQ(EncodePrepareSecond().bytes[4], 3);
    EXPECT_EQ(EncodePrepareSecond().length, 10u);
}

}  // namespace
}  // namespace qv::hard::fpga
