// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The references dock: for each of R1-R4 what its Take button takes (CH1,
// CH2 or math), the button, its on/off switch, Clear and what it holds;
// below, the sigrok session file's saving and loading.
#pragma once

#include <QWidget>

#include <array>

#include "reference_traces.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qvscope {

class ReferencesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReferencesPanel(QWidget* parent = nullptr);

    // The slots as the model has them; no signal echoes back.
    void ShowReferences(const ReferenceTraces& references);

    // Slot `slot`'s parts, for the tests.
    QPushButton* takeButton(int slot) const { return rows_[slot].take; }
    QCheckBox* shownBox(int slot) const { return rows_[slot].shown; }
    QPushButton* clearButton(int slot) const { return rows_[slot].clear; }
    QComboBox* sourceBox(int slot) const { return rows_[slot].source; }
    QLabel* description(int slot) const { return rows_[slot].description; }

signals:
    void takeClicked(int slot);
    void sourceChosen(int slot, int channel);  // 1, 2 or kMathTrace
    void shownToggled(int slot, bool shown);
    void clearClicked(int slot);
    void saveClicked();
    void loadClicked();

private:
    struct Row {
        QComboBox* source = nullptr;
        QPushButton* take = nullptr;
        QCheckBox* shown = nullptr;
        QPushButton* clear = nullptr;
        QLabel* description = nullptr;
    };
    std::array<Row, kReferenceCount> rows_;
};

// What the slot holds, as its row describes it: "CH1 500 mV/div, 1200 points" or "empty".
QString ReferenceDescription(const ReferenceTrace* reference);

}  // namespace qvscope
