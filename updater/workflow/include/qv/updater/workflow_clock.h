// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Time as the workflow sees it: its pauses and the time of day stamped on log
// lines. The program uses the real clock; tests pass a clock whose pauses
// return at once, so whole update runs take milliseconds.
#pragma once

#include <cstdint>

namespace qv::updater {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class WorkflowClock {
public:
    virtual ~WorkflowClock() = default;
    // Blocks the calling (worker) thread for `ms` milliseconds.
    virtual void Pause(std::uint32_t ms) = 0;
    // Local time of day.
    virtual TimeOfDay Now() = 0;
};

// The system's clock: real sleeps, local time.
WorkflowClock& SystemClock();

}  // namespace qv::updater
