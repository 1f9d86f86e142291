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
    static constexpr int kMostFrames = 100000;
    static constexpr int kMostMegabytes = 16384;

private:
    QSpinBox* frames_;
    QSpinBox* megabytes_;
};

}  // namespace qvscope
