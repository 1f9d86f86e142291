// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_dock_controller.h"

#include "display_units.h"
#include "instrument_session.h"
#include "qv/client/scope_settings.h"
#include "scope_controls.h"

namespace qvscope {

// Carries changes from the controls to the instrument, adding the trigger level that a change
// calls for, and carries frames' settings back to the controls. The session overload and
// SendControlChanges both end in this function and differ in where the earlier settings come from:
// the last frame, or what the controls have asked for. ScopeDockController only makes the
// connections.
void SendKeepingTrigger(const ChangeSender& send, const SettingChange& change, const qv::client::ScopeSettings& before,
                        const std::function<void(const SettingChange&, std::uint64_t)>& sent) {
    const std::optional<SettingChange> level = TriggerLevelKeepingVolts(change, before);
    for (const std::optional<SettingChange>& next : {std::optional(change), level}) {
        if (!next) continue;
        const std::uint64_t number = send(*next);
        if (sent) sent(*next, number);
    }
}

void SendKeepingTrigger(InstrumentSession& session, const SettingChange& change, const SentChange& sent) {
    const ChangeSender send = [&session](const SettingChange& c) { return session.Change(c); };
    // Without a frame there are no settings to work out a level from.
    if (session.lastFrame() == nullptr) {
        const std::uint64_t number = send(change);
        if (sent) sent(change, number);
        return;
    }
    SendKeepingTrigger(send, change, session.lastFrame()->settings, sent);
}

void SendControlChanges(ScopeControls* controls, ChangeSender send) {
    // The lambda keeps its own copy of send, since it outlives this call; as context object,
    // controls ends the connection when destroyed.
    QObject::connect(controls, &ScopeControls::changeRequested, controls, [controls, send](const SettingChange& change) {
        const auto markSent = [controls](const SettingChange& sent, std::uint64_t number) { controls->MarkSent(sent, number); };
        // Fetched before markSent records this change, as the level is judged from the settings
        // before it.
        const std::optional<qv::client::ScopeSettings> asked = controls->Asked();
        // Before the instrument's settings are read the trigger's volts are not known.
        if (!asked) {
            markSent(change, send(change));
            return;
        }
        SendKeepingTrigger(send, change, *asked, markSent);
    });
}

ScopeDockController::ScopeDockController(InstrumentSession* session, ScopeControls* controls, QObject* parent)
    : QObject(parent) {
    SendControlChanges(controls, [session](const SettingChange& change) { return session->Change(change); });
    connect(session, &InstrumentSession::opening, controls, &ScopeControls::ForgetPending);
    connect(controls, &ScopeControls::singleRequested, session, &InstrumentSession::Single);
    connect(controls, &ScopeControls::autosetRequested, session, [session] { session->Post(qv::client::RunAutoset); });
    // The controls set the instrument: they show its settings, not those of a frame of the past.
    connect(session, &InstrumentSession::frameArrived, controls,
            [session, controls](const std::shared_ptr<const ShownFrame>& frame) {
                // Compares pointers, not contents: the very frame the session holds as its past
                // one is skipped, which leaves the controls and their pending values untouched.
                if (frame != session->pastFrame()) controls->ShowSettings(frame->settings, frame->changesRead);
            });
}

}  // namespace qvscope
