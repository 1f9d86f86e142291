// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_dock_controller.h"

#include "display_units.h"
#include "instrument_session.h"
#include "qv/client/scope_settings.h"
#include "scope_controls.h"

namespace qvscope {

void SendKeepingTrigger(InstrumentSession& session, const SettingChange& change,
                        const qv::client::ScopeSettings& before,
                        const std::function<void(const SettingChange&, std::uint64_t)>& sent) {
    const std::optional<SettingChange> level = TriggerLevelKeepingVolts(change, before);
    for (const std::optional<SettingChange>& next : {std::optional(change), level}) {
        if (!next) continue;
        const std::uint64_t number = session.Change(*next);
        if (sent) sent(*next, number);
    }
}

void SendKeepingTrigger(InstrumentSession& session, const SettingChange& change) {
    if (session.lastFrame() == nullptr) {
        session.Change(change);
        return;
    }
    SendKeepingTrigger(session, change, session.lastFrame()->settings);
}

ScopeDockController::ScopeDockController(InstrumentSession* session, ScopeControls* controls, QObject* parent)
    : QObject(parent) {
    connect(controls, &ScopeControls::changeRequested, session, [session, controls](const SettingChange& change) {
        SendKeepingTrigger(*session, change, controls->Asked(),
                           [controls](const SettingChange& sent, std::uint64_t number) { controls->MarkSent(sent, number); });
    });
    connect(session, &InstrumentSession::opening, controls, &ScopeControls::ForgetPending);
    connect(controls, &ScopeControls::singleRequested, session, &InstrumentSession::Single);
    connect(controls, &ScopeControls::autosetRequested, session, [session] { session->Post(qv::client::RunAutoset); });
    connect(session, &InstrumentSession::frameArrived, controls,
            [controls](const std::shared_ptr<const ShownFrame>& frame) { controls->ShowSettings(frame->settings, frame->changesRead); });
}

}  // namespace qvscope
