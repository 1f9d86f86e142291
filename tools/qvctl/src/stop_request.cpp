// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "stop_request.h"

#include <algorithm>
#include <thread>

#include "qv/portable/program_signals.h"

namespace qvctl {

// Hands stop requests on from the portable signal layer and builds on them a sleep that polls the
// request between short slices.
void CatchStopSignals() { qv::portable::CatchStopRequests(); }

bool StopRequested() { return qv::portable::StopRequested(); }

bool SleepUnlessStopped(std::chrono::milliseconds duration) {
    constexpr auto kSlice = std::chrono::milliseconds(20);
    // Fixed once, so late wake-ups do not add up: 50 ms sleeps about 20, 20 and 10.
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!StopRequested()) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kSlice));
    }
    return true;
}

}  // namespace qvctl
