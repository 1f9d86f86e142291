// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_dock_controller.h"

#include "instrument_session.h"
#include "qv/client/scope_settings.h"
#include "scope_controls.h"

namespace qvscope {

ScopeDockController::ScopeDockController(InstrumentSession* session, ScopeControls* controls, QObject* parent)
    : QObject(parent) {
    connect(controls, &ScopeControls::changeRequested, session,
            [session, controls](const SettingChange& change) { controls->MarkSent(change, session->Change(change)); });
    connect(session, &InstrumentSession::opening, controls, &ScopeControls::ForgetPending);
    connect(controls, &ScopeControls::singleRequested, session, &InstrumentSession::Single);
    connect(controls, &ScopeControls::autosetRequested, session, [session] { session->Post(qv::client::RunAutoset); });
    connect(session, &InstrumentSession::frameArrived, controls,
            [controls](const std::shared_ptr<const ShownFrame>& frame) { controls->ShowSettings(frame->settings, frame->changesRead); });
}

}  // namespace qvscope
