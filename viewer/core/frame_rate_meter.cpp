// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_rate_meter.h"

namespace qvscope {

// perSecond_ keeps its old value until a Count at a later time replaces it.
void FrameRateMeter::Restart(std::int64_t nowMs) {
    windowStart_ = nowMs;
    inWindow_ = 0;
    wholeWindowSeen_ = false;
}

void FrameRateMeter::Count(std::int64_t nowMs) {
    ++inWindow_;
    const std::int64_t elapsed = nowMs - windowStart_;
    if (elapsed >= kWindowMs) {
        // The frame that closes a window counts in it: 30 frames in 512 ms give 58.6.
        perSecond_ = inWindow_ * 1000.0 / elapsed;
        windowStart_ = nowMs;
        inWindow_ = 0;
        wholeWindowSeen_ = true;
    } else if (!wholeWindowSeen_ && elapsed > 0) {
        // The test for elapsed > 0 avoids a division by zero.
        perSecond_ = inWindow_ * 1000.0 / elapsed;
    }
}

}  // namespace qvscope
