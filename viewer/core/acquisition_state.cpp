// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "acquisition_state.h"

namespace qvscope {

// A single acquisition outranks run/stop: once taken the instrument is
// stopped, and the screen says why.
AcquisitionState StateOf(const AcquisitionInputs& inputs) {
    if (!inputs.linked) return AcquisitionState::kOffline;
    if (inputs.single == SingleShot::kArmed) return AcquisitionState::kSingleArmed;
    if (inputs.single == SingleShot::kDone) return AcquisitionState::kSingleDone;
    if (!inputs.running) return AcquisitionState::kStop;
    if (!inputs.triggered) return AcquisitionState::kRun;
    if (*inputs.triggered) return AcquisitionState::kTriggered;
    return inputs.normalSweep ? AcquisitionState::kWait : AcquisitionState::kAuto;
}

bool Acquiring(AcquisitionState state) {
    switch (state) {
        case AcquisitionState::kRun:
        case AcquisitionState::kTriggered:
        case AcquisitionState::kAuto:
        case AcquisitionState::kWait:
        case AcquisitionState::kSingleArmed:
            return true;
        case AcquisitionState::kOffline:
        case AcquisitionState::kStop:
        case AcquisitionState::kSingleDone:
            return false;
    }
    return false;
}

}  // namespace qvscope
