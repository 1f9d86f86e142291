// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Setting up the scope and reading frames from it, through the setting,
// read-back and waveform exports.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "capture_data.h"
#include "instrument.h"

namespace qvctl {

// The library's coupling codes.
enum class Coupling { kAc = 0, kDc = 1, kGround = 2 };

// What the user asked to change; everything unset stays as the instrument has it.
struct ScopeRequest {
    std::optional<std::array<bool, 2>> channelsOn;
    std::array<std::optional<int>, 2> voltsIndex;
    std::array<std::optional<Coupling>, 2> coupling;
    std::optional<int> timeIndex;
    std::optional<int> triggerChannel;  // 1 or 2
    std::optional<double> triggerLevelVolts;
    std::optional<bool> fallingSlope;
};

struct ScopeState {
    std::array<bool, 2> on{};
    std::array<ChannelScale, 2> scale{};
    int timeIndex = 0;
    double triggerFraction = 0.5;  // horizontal trigger position in the frame
    int triggerChannel = 1;
    int triggerLevel = 0;  // 0..255 sample scale
    bool fallingSlope = false;
};

// Sends the changes asked for and returns the settings the scope then has.
// Throws UsageError for a trigger level the screen cannot show.
ScopeState ApplyScopeRequest(const Instrument& instrument, const ScopeRequest& request);
ScopeState ReadScopeState(const Instrument& instrument);

// Reads `count` frames; `onFrame` is told after each one (for progress).
Capture AcquireFrames(const Instrument& instrument, const ScopeState& state, int count, bool measure,
                      const std::function<void(int)>& onFrame);

}  // namespace qvctl
