// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope dock's controller: the controls' requests go to the instrument,
// and each frame's settings come back to the controls, which keep what they
// asked for until a frame holds its read-back.
#pragma once

#include <QObject>

namespace qvscope {

class InstrumentSession;
class ScopeControls;

class ScopeDockController : public QObject {
    Q_OBJECT
public:
    ScopeDockController(InstrumentSession* session, ScopeControls* controls, QObject* parent = nullptr);
};

}  // namespace qvscope
