// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_controller.h"

#include "fft_bar.h"
#include "fft_pane.h"
#include "fft_settings.h"
#include "fft_view.h"
#include "instrument_session.h"

namespace qvscope {

// Keeps the bar, the FFT view and the stored options_ in step, and announces changes through
// optionsChanged. A change in the bar or a loaded setup goes through Take, which applies it
// everywhere and then emits. A band chosen in the view updates the bar and options_ only, as the
// view is where it came from. SetOptions applies without emitting.
FftController::FftController(InstrumentSession* session, FftPane* pane, QObject* parent)
    : QObject(parent), pane_(pane), bar_(new FftBar) {
    pane_->SetBar(bar_);
    SetOptions(options_);
    connect(bar_, &FftBar::optionsChanged, this, &FftController::Take);
    connect(pane_->view(), &FftView::bandChanged, this, [this](double centreHz, double spanHz) {
        FftOptions options = options_;
        options.centreHz = centreHz;
        options.spanHz = spanHz;
        bar_->SetOptions(options);
        options_ = options;
        emit optionsChanged(options_);
    });
    connect(session, &InstrumentSession::frameArrived, this, [this](const std::shared_ptr<const ShownFrame>& frame) {
        // A hidden pane gets no frames, so after it reappears the view waits for the next one to
        // arrive.
        if (pane_->isVisible()) pane_->view()->ShowFrame(frame);
    });
}

void FftController::SetOptions(const FftOptions& options) {
    options_ = options;
    bar_->SetOptions(options);
    pane_->view()->SetOptions(options);
    // The pane shows itself only while a source is chosen; clearing the last one hides it.
    pane_->setVisible(options.AnySource());
}

void FftController::Take(const FftOptions& options) {
    SetOptions(options);
    emit optionsChanged(options_);
}

QJsonObject FftController::SaveSetup() const { return FftOptionsToJson(options_); }

// Starts from the present options, which stand in for what the section lacks, and announces the
// result like a user's change.
void FftController::LoadSetup(const QJsonObject& section) { Take(FftOptionsFromJson(section, options_)); }

}  // namespace qvscope
