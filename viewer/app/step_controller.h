// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's settings stepped from the screen's wheel and the keyboard, as
// a front panel's knobs and keys step them: each step from the value last
// asked for, sent through the session, whose change queue merges quick
// steps of one setting into one send of the last.
#pragma once

#include <QObject>

#include <optional>

#include "setting_change.h"
#include "setting_stepper.h"

namespace qvscope {

class InstrumentSession;

class StepController : public QObject {
    Q_OBJECT
public:
    explicit StepController(InstrumentSession* session, QObject* parent = nullptr);

    // `steps` towards the faster time base (negative: slower).
    void StepTimeBase(int steps);
    // `steps` towards the smaller volts/div of channel 0 or 1 (negative: larger).
    void StepVoltsPerDiv(int channel, int steps);
    void ToggleChannel(int channel);  // 0 or 1
    void ToggleRunning();

private:
    void Send(const std::optional<SettingChange>& change);

    InstrumentSession* session_;
    SettingStepper stepper_;
};

}  // namespace qvscope
