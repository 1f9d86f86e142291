// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The live screen's controller: shows each frame on the scope view and sends
// what a dragged marker asks for (a channel's position, the trigger level,
// the trigger's place across the screen).
#pragma once

#include <QObject>

namespace qvscope {

class InstrumentSession;
class ScopeView;

class ScreenController : public QObject {
    Q_OBJECT
public:
    ScreenController(InstrumentSession* session, ScopeView* view, QObject* parent = nullptr);
};

}  // namespace qvscope
