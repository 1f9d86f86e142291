// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "connection_controller.h"

#include "instrument_picker.h"
#include "instrument_session.h"
#include "status_line_controller.h"
#include "viewer_settings.h"

namespace qvscope {

// Keeps the session, the remembered instrument and the status line in step. Open records the
// target in the settings before the session opens it, and a pick made in Choose goes through Open
// too, so it is recorded the same way.
ConnectionController::ConnectionController(InstrumentSession* session, ViewerSettings* settings,
                                           StatusLineController* status, QWidget* window, QObject* parent)
    : QObject(parent), session_(session), settings_(settings), status_(status), window_(window) {}

void ConnectionController::Open(const InstrumentTarget& target) {
    settings_->SetInstrument(target);
    session_->Open(target);
}

void ConnectionController::Close() { session_->Close(); }

void ConnectionController::Choose() {
    // The session closes before the picker runs, so cancelling leaves no instrument open instead
    // of going back to the previous one.
    session_->Close();
    status_->ShowNoInstrument();
    InstrumentPicker picker(window_);
    if (picker.exec() == QDialog::Accepted && picker.Chosen()) Open(*picker.Chosen());
}

std::optional<InstrumentTarget> ConnectionController::Remembered() const { return settings_->Instrument(); }

}  // namespace qvscope
