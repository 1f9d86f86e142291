// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Calibration value conversions and packets (system group). Values are floats
// on the PC side and 16-bit little-endian fixed point on the wire.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/request.h"

namespace qv::hard::calibration {

inline constexpr double kFactor = 1024.0;        // ten fractional bits
inline constexpr double kFactorType1 = 10000.0;  // first value of type 1
inline constexpr double kReadFactorType1 = 0.0001;

inline constexpr std::int32_t kReadMinReply = 3;
inline constexpr std::int32_t kZeroCaliMinReply = 4;
inline constexpr std::size_t kZeroCaliChunk = 40;
inline constexpr std::size_t kZeroCaliDataOffset = 6;   // write packets
inline constexpr std::size_t kZeroCaliReplyTotal = 4;   // read replies
inline constexpr std::size_t kZeroCaliReplyData = 5;
inline constexpr std::size_t kZeroCaliMaxTotal = 255;   // one reply byte

// value × factor + 0.5, truncated toward zero to 32 bits. Values whose product
// lies outside the 32-bit range saturate and NaN gives 0: the conversion has a
// defined result for every float a caller may pass.
std::int32_t ToFixed(float value, double factor);

// Number of floats that type (low byte) takes: 8, 2, 1, 1, or 0 for others.
std::size_t WriteValueCount(std::uint8_t type);
// The write request for type (low byte of the type argument); any type but 0..3
// gives the 13-byte request with code 0 and no data.
Request EncodeWrite(std::uint8_t type, const float* values);

// Read request for type 1 or 2; false for any other type.
bool EncodeRead(std::uint8_t type, Request& out);
// Both values of a read reply of type 1 or 2.
void DecodeRead(std::uint8_t type, const Reply& reply, float* values);

// Number of 40-byte packets a block of `total` bytes takes.
std::size_t ZeroCaliPacketCount(std::size_t total);
// Write packet p (from 1) carrying `size` (at most 40) bytes of data.
Request EncodeZeroCaliWrite(std::size_t p, const std::uint8_t* data, std::size_t size);
Request EncodeZeroCaliRead(std::size_t p);

}  // namespace qv::hard::calibration
