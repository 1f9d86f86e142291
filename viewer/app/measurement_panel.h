// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The side table of the instrument's measurements for each channel,
// refreshed with every frame (a clipped channel's column says so), greyed
// while it holds the measurements of a link now gone, and the cursors'
// readout.
#pragma once

#include <QWidget>

#include "cursor_readout.h"
#include "shown_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace qvscope {

class ChipChoiceButton;

class MeasurementPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeasurementPanel(QWidget* parent = nullptr);
    void ShowFrame(const ShownFrame& frame);
    void ShowCursors(const Cursors& cursors, int channel);
    // As the screen has them, without asking for them again.
    void SetCursorSwitches(bool time, bool volts, int channel);
    // The least width of a value's column: the widest value, whole.
    int ValueColumnWidth() const;
    // Whether the values are those of a picture no longer live.
    void ShowStale(bool stale);
    // The choice of the measurements shown under the screen.
    ChipChoiceButton* chipChoice() const { return chipChoice_; }

signals:
    void cursorsToggled(bool time, bool volts, int channel);

private:
    QTableWidget* table_;
    QCheckBox* timeCursors_;
    QCheckBox* voltCursors_;
    QComboBox* cursorChannel_;
    QLabel* readout_;
    ChipChoiceButton* chipChoice_;
};

}  // namespace qvscope
