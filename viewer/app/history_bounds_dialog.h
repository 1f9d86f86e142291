// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Asks how many frames, and how much memory, the frame history may keep.
#pragma once

#include <QDialog>

#include "frame_history.h"

class QSpinBox;

namespace qvscope {

class HistoryBoundsDialog : public QDialog {
    Q_OBJECT
public:
    HistoryBoundsDialog(const HistoryBounds& bounds, QWidget* parent = nullptr);

    HistoryBounds Bounds() const;

    // The most a user can ask for: beyond them a history outgrows a laptop's memory.
    static constexpr int kMostFrames = static_cast<int>(kMostHistoryFrames);
    static constexpr int kMostMegabytes = static_cast<int>(kMostHistoryBytes >> 20);

private:
    QSpinBox* frames_;
    QSpinBox* megabytes_;
};

}  // namespace qvscope
