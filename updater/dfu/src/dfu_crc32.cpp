// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_crc32.h"

#include <array>

namespace qv::dfu {

namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1u) ? (value >> 1) ^ kReflectedPolynomial : value >> 1;
        table[byte] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint32_t UpdateDfuCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    // The low byte picks the table entry that stands for eight single-bit steps.
    for (std::uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc;
}

std::uint32_t DfuCrc32(std::span<const std::uint8_t> bytes) { return UpdateDfuCrc32(kDfuCrcInitial, bytes); }

}  // namespace qv::dfu
