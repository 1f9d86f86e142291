// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter dock's controller: the function chosen goes to the
// instrument, each reading to the dock, and the reading is only asked for
// while the dock is on the screen.
#pragma once

#include <QObject>

class QWidget;

namespace qvscope {

class InstrumentSession;
class MultimeterPanel;

// Whether a panel can be seen: shown, and not covered by another dock's tab.
bool PanelOnScreen(const QWidget& panel);

class MultimeterController : public QObject {
    Q_OBJECT
public:
    MultimeterController(InstrumentSession* session, MultimeterPanel* panel, QObject* parent = nullptr);
};

}  // namespace qvscope
