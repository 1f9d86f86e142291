// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "status_line_controller.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include "client_texts.h"
#include "instrument_session.h"
#include "panel_helpers.h"

namespace qvscope {

// The status line's texts keep the window's translation context, where the
// catalogue has them.
StatusLineController::StatusLineController(InstrumentSession* session, QStatusBar* bar, QLabel* link, QLabel* scales,
                                           QObject* parent)
    : QObject(parent), session_(session), bar_(bar), link_(link), scales_(scales) {
    ShowNoInstrument();
    connect(session, &InstrumentSession::opening, link, [link](const QString& where) {
        link->setText(QCoreApplication::translate("qvscope::MainWindow", "Connecting to %1...").arg(where));
    });
    connect(session, &InstrumentSession::linkChanged, this, &StatusLineController::ShowLink);
    connect(session, &InstrumentSession::refused, this, &StatusLineController::ShowNote);
    connect(session, &InstrumentSession::frameArrived, this,
            [this](const std::shared_ptr<const ShownFrame>& frame) { ShowScales(*frame); });
}

void StatusLineController::ShowNoInstrument() {
    link_->setText(QCoreApplication::translate("qvscope::MainWindow", "No instrument"));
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

void StatusLineController::ShowScales(const ShownFrame& frame) {
    const double secondsPerDiv = qv::client::SecondsPerDivision(frame.settings.timeIndex);
    scales_->setText(QCoreApplication::translate("qvscope::MainWindow", "%1/div   %2Sa/s   %3 fps")
                         .arg(EngText(secondsPerDiv, "s"), EngText(frame.sampleRate, ""))
                         .arg(session_->framesPerSecond(), 0, 'f', 1));
}

}  // namespace qvscope
