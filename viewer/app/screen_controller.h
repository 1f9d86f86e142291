// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The live screen's controller: shows each frame on the scope view, sends
// what a dragged marker asks for (a channel's position, the trigger level,
// the trigger's place across the screen) and steps the time base or a
// channel's volts/div as the wheel turns over the screen.
#pragma once

#include <QObject>

namespace qvscope {

class InstrumentSession;
class ScopeView;
class StepController;

class ScreenController : public QObject {
    Q_OBJECT
public:
    ScreenController(InstrumentSession* session, ScopeView* view, StepController* steps, QObject* parent = nullptr);
};

}  // namespace qvscope
