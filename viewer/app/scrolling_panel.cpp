// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scrolling_panel.h"

#include <QStyle>

#include <algorithm>

namespace qvscope {

ScrollingPanel::ScrollingPanel(QWidget* panel, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(panel);
}

// As wide as the panel needs beside a vertical scroll bar, so that only the
// height scrolls; as short as a few rows of it.
QSize ScrollingPanel::minimumSizeHint() const {
    const QSize base = QScrollArea::minimumSizeHint();
    if (widget() == nullptr) return base;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int width = widget()->minimumSizeHint().width() + scrollBar + 2 * frameWidth();
    return {std::max(base.width(), width), base.height()};
}

}  // namespace qvscope
