// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "step_controller.h"

#include "instrument_session.h"
#include "scope_dock_controller.h"

namespace qvscope {

StepController::StepController(InstrumentSession* session, QObject* parent) : QObject(parent), session_(session) {
    connect(session, &InstrumentSession::opening, this, [this] { stepper_.Clear(); });
    // Steps go from the instrument's settings, not those of a frame of the past shown.
    connect(session, &InstrumentSession::frameArrived, this, [this](const std::shared_ptr<const ShownFrame>& frame) {
        if (frame != session_->pastFrame()) stepper_.ShowSettings(frame->settings, frame->changesRead);
    });
}

// The faster time bases and the smaller volts/div have the lower indices.
void StepController::StepTimeBase(int steps) { Send(stepper_.Step({ScopeSetting::kTimeIndex, 0}, -steps)); }

void StepController::StepVoltsPerDiv(int channel, int steps) {
    Send(stepper_.Step({ScopeSetting::kVoltsIndex, channel}, -steps));
}

void StepController::ToggleChannel(int channel) { Send(stepper_.Toggle({ScopeSetting::kChannelOn, channel})); }

void StepController::ToggleRunning() { Send(stepper_.Toggle({ScopeSetting::kRunning, 0})); }

// A step of the trigger channel's volts/div takes the trigger level along,
// judged from what was asked so far.
void StepController::Send(const std::optional<SettingChange>& change) {
    if (!change) return;
    const ChangeSender send = [this](const SettingChange& c) { return session_->Change(c); };
    const SentChange sent = [this](const SettingChange& c, std::uint64_t number) { stepper_.Sent(c, number); };
    if (const std::optional<qv::client::ScopeSettings> asked = stepper_.Asked()) {
        SendKeepingTrigger(send, *change, *asked, sent);
    } else {
        sent(*change, send(*change));
    }
}

}  // namespace qvscope
