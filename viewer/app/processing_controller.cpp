// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "processing_controller.h"

#include "fft_controller.h"
#include "instrument_session.h"
#include "processing_controls.h"

namespace qvscope {

// Merges two sources of options, the dock's controls and the FFT's controller, into the one set
// the session takes. A change signalled by either has Options() read both anew, and Apply() sends
// the whole set. The pass/fail requests go straight to the session, and its frames bring the
// counts back to the dock.
ProcessingController::ProcessingController(InstrumentSession* session, ProcessingControls* controls, FftController* fft,
                                           QObject* parent)
    : QObject(parent), session_(session), controls_(controls), fft_(fft) {
    connect(controls, &ProcessingControls::optionsChanged, this, [this] { Apply(Options()); });
    connect(fft, &FftController::optionsChanged, this, [this] { Apply(Options()); });
    connect(controls, &ProcessingControls::passFailArmed, session, &InstrumentSession::ArmPassFail);
    connect(controls, &ProcessingControls::passFailCleared, session, &InstrumentSession::ClearPassFail);
    connect(session, &InstrumentSession::frameArrived, this, [this](const std::shared_ptr<const ShownFrame>& frame) {
        controls_->ShowCounts(frame->passFail);
    });
}

// The session is told outright, as the combo boxes are set with their signals blocked. The
// software trigger's box may signal midway and send a half-changed set; the last call settles it.
void ProcessingController::SetOptions(const ProcessingOptions& options) {
    controls_->SetOptions(options);
    fft_->SetOptions(options.fft);
    Apply(options);
}

ProcessingOptions ProcessingController::Options() const {
    // The dock leaves the FFT part at its defaults, so it is filled in here.
    ProcessingOptions options = controls_->Options();
    options.fft = fft_->Options();
    return options;
}

void ProcessingController::Apply(const ProcessingOptions& options) {
    session_->SetProcessing(options);
}

}  // namespace qvscope
