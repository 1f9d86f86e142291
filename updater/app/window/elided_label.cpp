// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "elided_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace qv::updater {

// Paints one line of text, shortened to the widget's width. The full string stays in text_, and
// the short form is worked out anew at each paint. The tool tip depends on both text and width, so
// the setter and the resize handler each refresh it.
ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    UpdateToolTip();
}

void ElidedLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    UpdateToolTip();
    update();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width(), Qt::TextSingleLine);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateToolTip();
}

void ElidedLabel::UpdateToolTip()
{
    const bool cut = fontMetrics().horizontalAdvance(text_) > width();
    // An empty string removes the tool tip once the text fits again.
    setToolTip(cut ? text_.trimmed() : QString());
}

}  // namespace qv::updater
