// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The roll display's record: the screen's span of each trace (10 divisions
// of time/div), fed from the right as time passes. Neither QVHardDll nor
// the instrument streams in roll: the format is only sent, and each frame
// read is a whole record like any other. So each frame adds its newest part,
// as many points as the host's time since the last frame stands for, and the
// older points move left. A gap the frame cannot fill (longer than the
// screen or than the frame) starts the record again from that frame. Stop
// holds the picture; Run, and any setting change, clears it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "qv/client/scope_settings.h"
#include "shown_frame.h"

namespace qvscope {

// 100 ms/div, where bench scopes begin to roll: faster, a frame is acquired
// quicker than it would scroll by, and roll draws the triggered picture.
inline constexpr int kFastestRollTimeIndex = 22;

bool RollsAt(const qv::client::ScopeSettings& scope);

// Whether traces read under `a` are drawn as under `b`: the same channels,
// scales, coupling, bandwidth, time base, trigger position and format. The
// trigger's source, level, slope and sweep choose which acquisition is
// shown, not how it is drawn: a held picture outlives them.
bool SamePictureSettings(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b);
// The same and the same trigger and sweep: every setting but Run/Stop, which
// the roll record follows on its own.
bool SameAcquisition(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b);

class RollRecord {
public:
    using Clock = std::chrono::steady_clock;

    void Clear();

    // Adds the newest part of a frame's traces (each `interval` seconds a
    // point, the last the newest) that `now` less the last frame's time
    // stands for; a frame with other settings than the last starts again.
    void Append(const qv::client::ScopeSettings& scope, const std::vector<ShownTrace>& traces, double interval,
                Clock::time_point now);

    // The record's traces, the newest point at time 0 and the older ones before it.
    std::vector<ShownTrace> Traces() const;

private:
    void Restart(const qv::client::ScopeSettings& scope, const std::vector<ShownTrace>& traces, double interval,
                 Clock::time_point now);

    std::optional<qv::client::ScopeSettings> settings_;
    Clock::time_point last_{};
    double interval_ = 0.0;
    std::size_t capacity_ = 0;
    double owedPoints_ = 0.0;  // the part of a point the time since the last frame left over
    std::vector<ShownTrace> traces_;
};

}  // namespace qvscope
