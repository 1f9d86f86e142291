// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// FPGA configuration packets (system group): two preparation requests, then
// the bitstream in unnumbered 48-byte packets, the last one flagged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/request.h"

namespace qv::hard::fpga {

inline constexpr std::size_t kChunk = 48;
inline constexpr std::size_t kPacketLength = 54;
inline constexpr std::size_t kLastFlagOffset = 53;
inline constexpr std::uint32_t kLengthMask = 0xFFFFF;  // bits 0..19
inline constexpr unsigned kGuardShift = 20;            // bits 20..31
inline constexpr unsigned kSettleMs = 3000;            // after the preparation requests

inline bool GuardMatches(std::uint32_t tagged, std::uint32_t guard) { return (tagged >> kGuardShift) == guard; }
inline std::uint32_t Length(std::uint32_t tagged) { return tagged & kLengthMask; }
inline std::uint32_t PacketCount(std::uint32_t length) {
    return length / kChunk + (length % kChunk != 0 ? 1 : 0);
}

Request EncodePrepareFirst();
Request EncodePrepareSecond();
// Data packet i of the `length`-byte bitstream at data (i < PacketCount(length)).
Request EncodePacket(const std::uint8_t* data, std::uint32_t length, std::uint32_t i);

}  // namespace qv::hard::fpga
