// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "trigger_detection.h"

#include <QVHardDll.h>

#include <algorithm>
#include <cmath>

#include "shown_frame.h"

namespace qvscope {
namespace {

// Judges from the samples alone whether a frame triggered, by seeking a pair of neighbouring
// samples near the trigger point that moves the right way through the threshold. FrameTriggered
// picks the channel and the range of pairs; CrossesAt tests each pair. Equal neighbours fail for
// either slope, while with a threshold of 100 a rise from 101 to 102 still passes.
bool CrossesAt(std::int16_t before, std::int16_t after, int threshold, bool falling) {
    if (falling) {
        return before > after && before >= threshold - kTriggerLevelTolerance &&
               after <= threshold + kTriggerLevelTolerance;
    }
    return after > before && before <= threshold + kTriggerLevelTolerance &&
           after >= threshold - kTriggerLevelTolerance;
}

}  // namespace

std::optional<bool> FrameTriggered(const std::array<std::vector<std::int16_t>, 2>& samples,
                                   const qv::client::ScopeSettings& settings) {
    const int channel = settings.triggerChannel == 2 ? 1 : 0;
    if (!settings.on[channel] || ViewOf(settings).view != ScreenView::kYt) return std::nullopt;
    const std::vector<std::int16_t>& record = samples[channel];
    const auto length = static_cast<long>(record.size());
    if (length < 2 * kTriggerPointTolerance + 2) return std::nullopt;
    const long point = std::lround(settings.triggerFraction * static_cast<double>(length));
    // A fraction of 1 gives point == length, which is no sample, so the answer is empty rather
    // than false.
    if (point < 0 || point >= length) return std::nullopt;
    // Samples are compared with 255 - level (dsoQVSetTriggerVPos).
    const int threshold = 255 - settings.triggerLevel;
    // Starts at 1 or later because each step reads record[i - 1]; 1200 points and a fraction of
    // 0.5 give i from 597 to 603.
    const long from = std::max(1L, point - kTriggerPointTolerance);
    const long to = std::min(length - 1, point + kTriggerPointTolerance);
    for (long i = from; i <= to; ++i) {
        if (CrossesAt(record[i - 1], record[i], threshold, settings.fallingSlope)) return true;
    }
    return false;
}

}  // namespace qvscope
