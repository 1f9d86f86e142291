// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The acquisition state the screen and the status line show, as a bench
// scope keeps it in sight: worked out from the link, the instrument's
// run/stop and sweep, a single acquisition asked for, and whether the
// frame shown triggered (the instrument reports no trigger flag: see
// trigger_detection.h).
#pragma once

#include <optional>

namespace qvscope {

enum class AcquisitionState {
    kOffline,      // no instrument answers
    kStop,         // the instrument is stopped
    kRun,          // running, the frame cannot tell whether it triggered
    kTriggered,    // running, the frame triggered
    kAuto,         // Auto sweep with no trigger: the free-running frame
    kWait,         // Normal sweep with no trigger: the last triggered picture stays
    kSingleArmed,  // a single acquisition waits for its trigger
    kSingleDone,   // the single acquisition is taken and the instrument stopped
};
inline constexpr AcquisitionState kLastAcquisitionState = AcquisitionState::kSingleDone;

// Where a single acquisition stands.
enum class SingleShot { kNone, kArmed, kDone };

struct AcquisitionInputs {
    bool linked = false;
    bool running = true;
    bool normalSweep = false;
    SingleShot single = SingleShot::kNone;
    std::optional<bool> triggered;  // empty: the frame cannot tell
};

AcquisitionState StateOf(const AcquisitionInputs& inputs);

// Whether a frame rate means anything in this state: the instrument
// delivers new pictures.
bool Acquiring(AcquisitionState state);

}  // namespace qvscope
