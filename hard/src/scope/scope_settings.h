// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The cached, unpacked scope settings of one device.
//
// Channel arrays: index 0 is channel 1, index 1 channel 2. The volts/div index
// v stands for 10^(v/3 + 1) * {1,2,5}[v%3] mV, the time/div index t for
// 10^((t+2)/3) * {1,2,5}[(t+2)%3] ns; the instrument defines the valid range.
// Sample scale: a channel's 0 V level is 255 - chPos, the trigger level
// 255 - triggerVPos.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv::hard {

inline constexpr std::size_t kRawSettingsSize = 21;

struct ScopeSettings {
    std::uint8_t chOnOff[2] = {1, 1};    // 0 or 1
    std::uint8_t chVolt[2] = {5, 5};     // volts/div index
    std::uint8_t chBWLimit[2] = {0, 0};  // 0 or 1
    std::uint8_t chProbe[2] = {0, 0};    // instrument's probe code, not interpreted
    std::int16_t chPos[2] = {0, 0};      // zero position on the 0..255 sample scale
    std::uint8_t chCouple[2] = {0, 0};   // 0..2, the library's coupling code
    std::uint8_t timeDiv = 0;            // time/div index
    std::uint8_t ytFormat = 0;           // 0..2
    std::uint8_t triggerVPos = 0;        // trigger level on the 0..255 sample scale
    float triggerHPos = 0.5f;            // 0.0 (left) .. 1.0 (right) of the frame
    std::uint8_t triggerSlope = 0;       // 1 falling; 0 and 2 rising
    std::uint8_t triggerSource = 0;      // channel index 0 or 1
    std::uint8_t triggerSweep = 0;       // 0 or 1
    std::uint8_t runStop = 0;            // 0 or 1
    std::uint8_t autoSetPending = 0;     // the next setting command waits for an autoset
    std::array<std::uint8_t, kRawSettingsSize> rawSettings{};  // as last exchanged with the instrument
};

}  // namespace qv::hard
