// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The measurement dock's controller: each frame's measurements in the
// table, and the cursors: switched from the dock, dragged on the screen,
// read out in the dock. The table is greyed while no instrument answers.
#pragma once

#include <QObject>

namespace qvscope {

class InstrumentSession;
class MeasurementPanel;
class ScopeView;

class MeasurementController : public QObject {
    Q_OBJECT
public:
    MeasurementController(InstrumentSession* session, MeasurementPanel* panel, ScopeView* view,
                          QObject* parent = nullptr);

    // As the dock's switches do.
    void ShowCursors(bool time, bool volts, int channel);

private:
    void ShowReadout();

    InstrumentSession* session_;
    MeasurementPanel* panel_;
    ScopeView* view_;
};

}  // namespace qvscope
