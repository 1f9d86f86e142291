// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "status_line_controller.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

#include "acquisition_state_text.h"
#include "client_texts.h"
#include "instrument_session.h"
#include "panel_helpers.h"

namespace qvscope {

// The status line's texts keep the window's translation context, where the
// catalogue has them.
StatusLineController::StatusLineController(InstrumentSession* session, QStatusBar* bar, QLabel* link, QLabel* scales,
                                           QObject* parent)
    : QObject(parent), session_(session), bar_(bar), link_(link), scales_(scales), state_(new QLabel(bar)) {
    state_->setObjectName("acquisitionState");
    // As wide as its longest word, so that the line does not shift as the state changes.
    int widest = 0;
    for (int s = 0; s <= static_cast<int>(kLastAcquisitionState); ++s) {
        widest = std::max(widest, state_->fontMetrics().horizontalAdvance(AcquisitionStateText(AcquisitionState(s))));
    }
    state_->setMinimumWidth(widest + state_->fontMetrics().averageCharWidth());
    bar->addPermanentWidget(state_);
    // Built anew in another language, it says how the link stands now.
    if (!session->isOpen()) {
        ShowNoInstrument();
    } else if (session->linkState() == LinkState::kConnecting) {
        ShowOpening(session->Where());
    } else {
        ShowLink(session->linkStatus());
    }
    ShowState();
    connect(session, &InstrumentSession::opening, this, &StatusLineController::ShowOpening);
    connect(session, &InstrumentSession::linkChanged, this, &StatusLineController::ShowLink);
    connect(session, &InstrumentSession::acquisitionStateChanged, this, &StatusLineController::ShowState);
    connect(session, &InstrumentSession::refused, this, &StatusLineController::ShowNote);
    connect(session, &InstrumentSession::frameArrived, this,
            [this](const std::shared_ptr<const ShownFrame>& frame) { ShowScales(*frame); });
}

void StatusLineController::ShowNoInstrument() {
    link_->setText(QCoreApplication::translate("qvscope::MainWindow", "No instrument"));
}

void StatusLineController::ShowOpening(const QString& where) {
    link_->setText(QCoreApplication::translate("qvscope::MainWindow", "Connecting to %1...").arg(where));
}

void StatusLineController::ShowNote(const QString& text) { bar_->showMessage(text, kNoteShownMs); }

void StatusLineController::ShowLink(const LinkStatus& status) {
    const QString where = session_->Where();
    if (status.state == LinkState::kConnected) {
        link_->setText(QCoreApplication::translate("qvscope::MainWindow", "Connected: %1").arg(where));
    } else {
        link_->setText(QCoreApplication::translate("qvscope::MainWindow", "Disconnected: %1 (%2), trying again")
                           .arg(where, RefusalText(status.why)));
    }
}

// The rate is the instrument's; the points the screen has beyond it are
// interpolated, and said so apart.
void StatusLineController::ShowScales(const ShownFrame& frame) {
    const double secondsPerDiv = qv::client::SecondsPerDivision(frame.settings.timeIndex);
    QString text = QCoreApplication::translate("qvscope::MainWindow", "%1/div   %2Sa/s")
                       .arg(EngText(secondsPerDiv, "s"), EngText(frame.sampleRate, ""));
    if (frame.interpolationFactor > 1.0 + 1e-9) {
        text += "   " + QCoreApplication::translate("qvscope::MainWindow", "interpolated x%1")
                            .arg(frame.interpolationFactor, 0, 'g', 4);
    }
    if (Acquiring(session_->acquisitionState())) {
        text += "   " + QCoreApplication::translate("qvscope::MainWindow", "%1 fps").arg(session_->framesPerSecond(), 0, 'f', 1);
    }
    scales_->setText(text);
}

// No frame rate once frames stop: the last one would read as a live rate.
void StatusLineController::ShowState() {
    const AcquisitionState state = session_->acquisitionState();
    state_->setText(AcquisitionStateText(state));
    if (Acquiring(state)) return;
    const std::shared_ptr<const ShownFrame>& frame = session_->lastFrame();
    if (frame) {
        ShowScales(*frame);
    } else {
        scales_->clear();
    }
}

}  // namespace qvscope
