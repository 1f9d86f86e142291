// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The CRC of a DFU file suffix: the reflected CRC-32 (polynomial 0xEDB88320,
// register started at 0xFFFFFFFF) over every byte of the file but the CRC
// field itself, stored as the register ends, without the final inversion
// that zlib and Ethernet apply. A file's CRC is therefore the bitwise NOT of
// the common CRC-32 of the same bytes.
#pragma once

#include <cstdint>
#include <span>

namespace qv::dfu {

inline constexpr std::uint32_t kDfuCrcInitial = 0xFFFFFFFFu;

// Continues `crc` over `bytes`; start with kDfuCrcInitial.
std::uint32_t UpdateDfuCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The suffix CRC of `bytes` (everything before the CRC field).
std::uint32_t DfuCrc32(std::span<const std::uint8_t> bytes);

}  // namespace qv::dfu
