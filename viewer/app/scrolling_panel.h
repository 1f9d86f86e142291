// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A dock's panel in a scroll area, so that a panel taller than the room its
// dock has on a small screen scrolls instead of making the window taller
// than the screen.
#pragma once

#include <QScrollArea>

namespace qvscope {

class ScrollingPanel : public QScrollArea {
    Q_OBJECT
public:
    // Takes `panel` as its own.
    explicit ScrollingPanel(QWidget* panel, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
};

}  // namespace qvscope
