// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The 21-byte raw settings block the instrument exchanges, its unpacking into
// ScopeSettings, and the read-all request.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scope/fixed_point_factors.h"
#include "scope/scope_settings.h"
#include "services/request.h"

namespace qv::hard::scope_settings {

inline constexpr std::size_t kWriteBytes = 5;   // record bytes carried by a write
inline constexpr std::int32_t kReplyMin = 10;

// Raw block offsets; channel 2's six bytes follow channel 1's.
inline constexpr std::size_t kChannelStride = 6;
inline constexpr std::size_t kOnOff = 0;
inline constexpr std::size_t kCouple = 1;
inline constexpr std::size_t kProbe = 2;
inline constexpr std::size_t kBWLimit = 3;
inline constexpr std::size_t kVolt = 4;
inline constexpr std::size_t kPos = 5;
inline constexpr std::size_t kRunStop = 12;
inline constexpr std::size_t kYtFormat = 13;
inline constexpr std::size_t kTimeDiv = 14;
inline constexpr std::size_t kHPos = 15;  // 16-bit little-endian, 1/300 of the frame
inline constexpr std::size_t kTriggerSource = 17;
inline constexpr std::size_t kTriggerSlope = 18;
inline constexpr std::size_t kTriggerSweep = 19;
inline constexpr std::size_t kTriggerLevel = 20;

// Instrument coupling code → library code (0 and 1 swapped, others 2).
std::uint8_t UnpackCoupling(std::uint8_t raw);
// Channel position 0..200 → chPos: trunc((200 − byte) × 1.275f).
std::int16_t UnpackChannelPos(std::uint8_t raw);
// Trigger level 0..200 → triggerVPos: trunc(255 − byte × 1.275f) as 8 bits.
std::uint8_t UnpackTriggerLevel(std::uint8_t raw);
// Horizontal position in 1/300 of the frame → fraction of the frame.
float UnpackTriggerHPos(std::uint16_t raw);

// Rebuilds every field but autoSetPending and rawSettings from rawSettings:
// channel 1, channel 2, then the common bytes.
void Unpack(ScopeSettings& s);

// The 10-byte read-all request; in write mode record bytes 0..4 ride along.
Request EncodeReadAll();
Request EncodeWriteAll(const std::uint8_t* record);

}  // namespace qv::hard::scope_settings
