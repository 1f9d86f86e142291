// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Frames shown per second, over windows of half a second: steady enough to
// read, quick enough to follow a change. Before the first whole window it
// gives the rate so far. The caller gives the time, so it is tested without
// waiting.
#pragma once

#include <cstdint>

namespace qvscope {

class FrameRateMeter {
public:
    static constexpr std::int64_t kWindowMs = 500;

    // Starts counting again from `nowMs`.
    void Restart(std::int64_t nowMs);
    // One frame shown at `nowMs` (the same clock as Restart's).
    void Count(std::int64_t nowMs);

    double perSecond() const { return perSecond_; }

private:
    std::int64_t windowStart_ = 0;
    std::uint64_t inWindow_ = 0;
    bool wholeWindowSeen_ = false;
    double perSecond_ = 0.0;
};

}  // namespace qvscope
