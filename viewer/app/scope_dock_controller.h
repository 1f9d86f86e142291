// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope dock's controller: the controls' requests go to the instrument,
// and each frame's settings come back to the controls, which keep what they
// asked for until a frame holds its read-back. A change that moves or
// rescales the trigger's channel takes the trigger level with it, so the
// trigger stays at its voltage.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "setting_change.h"

namespace qvscope {

class InstrumentSession;
class ScopeControls;

// Where a change goes (the session's Change); the worker's number for it.
using ChangeSender = std::function<std::uint64_t(const SettingChange&)>;

// Sends `change` and, when it moves or rescales the trigger source's
// channel, the trigger level that keeps the trigger's voltage, judged from
// `before` (the settings as last asked for). `sent` hears of each change
// with the worker's number for it.
using SentChange = std::function<void(const SettingChange&, std::uint64_t)>;
void SendKeepingTrigger(const ChangeSender& send, const SettingChange& change, const qv::client::ScopeSettings& before,
                        const SentChange& sent = {});
// The same from the last frame's settings, the last read-back: for a
// dragged 0 V marker, which no control asked for (the wheel and the keys go
// through the StepController's own settings as asked for); before any
// frame the change goes alone.
void SendKeepingTrigger(InstrumentSession& session, const SettingChange& change, const SentChange& sent = {});
// Each change the controls ask for goes to `send` with the level that keeps
// the trigger, judged from what the controls asked for so far.
void SendControlChanges(ScopeControls* controls, ChangeSender send);

class ScopeDockController : public QObject {
    Q_OBJECT
public:
    ScopeDockController(InstrumentSession* session, ScopeControls* controls, QObject* parent = nullptr);
};

}  // namespace qvscope
