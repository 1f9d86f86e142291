// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Conversions between the library's scope setting values and the values the
// instrument exchanges, and the packet of one setting command.
//
// Everything here is pure: the device operations in setting_command.cpp and
// the export shims use these, and the unit tests pin them down byte by byte.
#pragma once

#include <array>
#include <cstdint>

#include "scope/fixed_point_factors.h"

namespace qv::hard {

// Largest |hpos| (hundredths of the frame) whose 3 x |hpos| still fits the
// 16 magnitude bits of the horizontal position value.
inline constexpr int kMaxTriggerHPos = 21845;

// A 10-byte scope setting packet built in a zeroed 64-byte buffer. In query
// mode the value is ignored (sent as 0). Widths above 4 count as 4.
std::array<std::uint8_t, 64> EncodeSettingCommand(std::uint8_t number, std::int32_t value,
                                                  unsigned width, bool write);

// The value of a query reply: bytes 4 .. 4 + width - 1, little-endian (0 for
// width 0; widths above 4 count as 4).
std::uint32_t DecodeSettingReply(const std::uint8_t* reply, unsigned width);

// Truncation toward zero of a finite double into 32 bits, saturating instead
// of invoking undefined behaviour for values that do not fit.
std::int32_t TruncToInt32(double value);

// Per-setting conversions. Encode*: the value sent for the caller's argument.
// Decode*: the cached field (and, unless noted, the result) for a result r.
namespace setting_value {

std::int32_t EncodeFlag(std::int32_t on);  // 1 when on != 0
std::uint8_t DecodeFlag(std::uint32_t r);  // 1 when r != 0

std::int32_t EncodeCouple(std::int16_t couple);  // library 1 -> 0, 0 -> 1, other -> 2
std::uint8_t DecodeCouple(std::uint32_t r);      // instrument 0 -> 1, 1 -> 0, other -> 2

std::int32_t EncodeThreeWay(std::int16_t code);  // 0 -> 0, 1 -> 1, other -> 2
std::uint8_t DecodeThreeWay(std::uint32_t r);

// Channel zero position: sample scale 0..255 -> instrument scale 0..200 and back.
std::int32_t EncodeChannelPos(std::int16_t pos);
std::int16_t DecodeChannelPos(std::uint32_t r);

// Trigger level: sample scale 0..255 -> instrument scale 0..200 and back.
std::int32_t EncodeTriggerLevel(std::int16_t level);
std::uint8_t DecodeTriggerLevel(std::uint32_t r);

// Horizontal trigger position in hundredths of the frame: 3 x |hpos| with the
// sign in bit 16. Only |hpos| <= kMaxTriggerHPos round-trips.
std::int32_t EncodeTriggerHPos(std::int16_t hpos);
struct TriggerHPos {
    float fraction;       // cached triggerHPos
    std::int16_t result;  // hundredths, formed before the rounding to float
};
TriggerHPos DecodeTriggerHPos(std::uint32_t r);

}  // namespace setting_value
}  // namespace qv::hard
