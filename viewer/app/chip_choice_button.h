// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The measurement dock's choice of the measurements shown as chips under
// the screen: a menu per source (CH1, CH2, math, R1..R4) of the thirteen
// items, each checkable; once as many are chosen as the row holds, the
// others wait until one is unchosen.
#pragma once

#include <QToolButton>

#include "measurement_statistics.h"

class QAction;

namespace qvscope {

class ChipChoiceButton : public QToolButton {
    Q_OBJECT
public:
    explicit ChipChoiceButton(QWidget* parent = nullptr);

    // Checks what is chosen, without asking for it again.
    void SetChosen(const StatisticsOptions& options);
    // The action of one source's item ("choose_CH1:frequency").
    QAction* Action(const ChosenMeasurement& chosen) const;

signals:
    void toggled(const qvscope::ChosenMeasurement& chosen);
};

}  // namespace qvscope
