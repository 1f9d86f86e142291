// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The display dock's controller: persistence goes to the screen's layer
// (which adds each frame the screen shows, at the host's time by `clock`),
// and the acquisition mode to the session's worker, where the traces are
// averaged; the panel shows how many frames the average holds. Its state is
// a setup file's "display" section.
#pragma once

#include <QJsonObject>
#include <QObject>

#include <functional>

#include "display_panel.h"
#include "persistence_layer.h"

namespace qvscope {

class InstrumentSession;
class ScopeView;

class DisplayController : public QObject {
    Q_OBJECT
public:
    using Clock = PersistenceLayer::Clock;

    // The panel, the screen's layer and the session start alike (their
    // defaults, or what a rebuild carries over by SetOptions).
    DisplayController(InstrumentSession* session, DisplayPanel* panel, ScopeView* view,
                      Clock clock = PersistenceMap::Clock::now, QObject* parent = nullptr);

    // As if chosen in the panel.
    void SetOptions(const DisplayOptions& options);
    DisplayOptions Options() const;

    QJsonObject SaveSetup() const;
    // Unknown keys are ignored; a missing or malformed one keeps its value.
    void LoadSetup(const QJsonObject& section);

private:
    void Apply(const DisplayOptions& options);

    InstrumentSession* session_;
    DisplayPanel* panel_;
    ScopeView* view_;
};

}  // namespace qvscope
