// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Signal generator requests (group 2, plus the option of the system group),
// query decoding, and the arbitrary waveform in its two wire forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "services/request.h"

namespace qv::hard::dds {

inline constexpr std::int32_t kQueryMinReply = 10;
inline constexpr std::size_t kReplyValueOffset = 5;

inline constexpr std::size_t kArbSamples = 512;
inline constexpr std::int32_t kArbLimit = 32767;
inline constexpr std::size_t kArbHeader = 6;           // samples start at byte 6
inline constexpr std::size_t kArbTcpLength = 1030;     // one request
inline constexpr std::size_t kArbUsbPackets = 18;
inline constexpr std::size_t kArbSamplesPerPacket = 29;
inline constexpr std::size_t kArbUsbLength = 1132;     // 17 × 64 + 44
inline constexpr std::size_t kArbUsbLastLength = 44;

using ArbTcpRequest = std::array<std::uint8_t, kArbTcpLength>;
using ArbUsbRequest = std::array<std::uint8_t, kArbUsbLength>;

// A query of any setting code: every parameter byte 0.
Request EncodeQuery(std::uint8_t code);
Request EncodeWaveType(std::int16_t value);
Request EncodeFrequency(std::uint32_t value);
Request EncodeAmplitude(std::int16_t value);
// Offset: magnitude and a sign byte. *magnitude receives what the cache keeps.
Request EncodeOffset(std::int16_t value, std::int16_t* magnitude);
Request EncodeSquareDuty(std::int16_t value);
Request EncodeRampDuty(std::int16_t value);
Request EncodeTrapDuty(std::int16_t a, std::int16_t b, std::int16_t c);
Request EncodeOnOff(bool on);
// Generator option: which = 0 for the first option code, 1 for the second.
Request EncodeOption(std::uint8_t which);

// ((c << 8) | b) << 8 | a, each taken as signed 16-bit.
std::int32_t PackTrap(std::int16_t a, std::int16_t b, std::int16_t c);

// Reply decoding of queries (data from byte 5).
std::uint8_t DecodeByte(const Reply& reply);
std::uint16_t DecodeU16(const Reply& reply);
std::uint32_t DecodeU32(const Reply& reply);

// x × −32767 truncated toward zero and limited to ±32767; NaN gives 0.
std::int16_t ConvertSample(float x);
// The single TCP request (length byte 0) with the waveform number and samples.
void EncodeArbTcp(std::uint8_t number, const std::int16_t* samples, ArbTcpRequest& out);
// The USB buffer of 18 packets of 64 bytes, the last cut to 44.
void EncodeArbUsb(std::uint8_t number, const std::int16_t* samples, ArbUsbRequest& out);

}  // namespace qv::hard::dds
