// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "processing_controller.h"

#include "fft_view.h"
#include "instrument_session.h"
#include "processing_controls.h"

namespace qvscope {

ProcessingController::ProcessingController(InstrumentSession* session, ProcessingControls* controls, FftView* fft,
                                           QObject* parent)
    : QObject(parent), session_(session), controls_(controls), fft_(fft) {
    connect(controls, &ProcessingControls::optionsChanged, this, &ProcessingController::Apply);
    connect(controls, &ProcessingControls::passFailArmed, session, &InstrumentSession::ArmPassFail);
    connect(controls, &ProcessingControls::passFailCleared, session, &InstrumentSession::ClearPassFail);
    connect(session, &InstrumentSession::frameArrived, this, [this](const std::shared_ptr<const ShownFrame>& frame) {
        if (fft_->isVisible()) fft_->ShowFrame(frame);
        controls_->ShowCounts(frame->passFail);
    });
}

void ProcessingController::SetOptions(const ProcessingOptions& options) {
    controls_->SetOptions(options);
    Apply(options);
}

ProcessingOptions ProcessingController::Options() const { return controls_->Options(); }

void ProcessingController::Apply(const ProcessingOptions& options) {
    fft_->setVisible(options.fftChannel != 0);
    session_->SetProcessing(options);
}

}  // namespace qvscope
