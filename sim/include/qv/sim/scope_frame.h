// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Synthesis of the scope's waveform frames from the channel signals.
//
// The samples follow the instrument's settings the way the host's
// reconstruction reads them: a channel's 0 V sits at sample level
// 255 - trunc((200 - position byte) x 1.275), one division is 32 sample
// steps, the time base gives 100 points per division unless the real sample
// rate (250 MS/s for one channel, 125 MS/s for two, 100 MS/s for two at
// 500 ns/div) is slower, in which case points are one real sample apart.
// The trigger crossing of the source channel (level, slope) sits at the
// trigger point of the frame; signals that never cross the level run free.
// The bytes sent are the instrument's 8-bit codes, which the host stretches
// by 1.28 (one channel) or 1.25 (two channels) around code 128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qv/sim/instrument_state.h"

namespace qv::sim {

// Volts per division of a volts/div index (10 mV for 0, 1-2-5 steps).
double VoltsPerDivision(std::uint8_t index);
// Seconds per division of a time/div index (5 ns for 0, 1-2-5 steps).
double SecondsPerDivision(std::uint8_t index);
// Seconds between two points of a frame for `channels` (1 or 2) channels.
double FramePointSeconds(std::uint8_t timeDivIndex, int channels);
// Sample level (host scale) of a channel's 0 V for a position byte 0..200.
double ZeroLevel(std::uint8_t positionByte);
// Sample level (host scale) of the trigger for a level byte 0..200.
double TriggerLevel(std::uint8_t levelByte);

// What one frame request asks for.
struct FrameRequest {
    int channels = 1;               // 1 or 2
    std::size_t triggerPoint = 600; // point index 0..1199 of the trigger
};

// One frame of channels x 1200 sample codes (two channels interleaved,
// channel 1 first). With one channel the enabled channel is sent (channel 1
// when both or neither are on). Deterministic in (state, frameIndex).
std::vector<std::uint8_t> SynthesiseFrame(const InstrumentState& state, const FrameRequest& request,
                                          std::uint64_t frameIndex);

}  // namespace qv::sim
