// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "decode_rows_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "scope_painter.h"
#include "scope_view.h"

namespace qvscope {
namespace {

// Paints the decoder's boxes in rows aligned with the screen above, whose layout supplies both the
// left edge and the time axis. ShowDecoding stores a decoding and sizes the widget to its rows;
// painting then asks Picture for the boxes. Picture keeps the last layout and makes a new one only
// when the decoding, the time axis, the width or the font differs. An event filter on the screen
// schedules a repaint here whenever the screen paints.
const QColor kBackground(16, 16, 16);
const QColor kBox(40, 110, 70);
const QColor kWarningBox(150, 45, 45);
const QColor kText(235, 235, 235);
const QColor kRowName(150, 150, 150);

}  // namespace

// Starts hidden; ShowDecoding shows the widget once there is a row to draw. The fixed vertical
// policy leaves its height to the row count.
DecodeRowsView::DecodeRowsView(ScopeView* screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName("decodeRows");
    screen->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
}

// The screen painted (a new frame, another layout of it): the boxes follow.
bool DecodeRowsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screen_ && event->type() == QEvent::Paint && isVisible()) update();
    return QWidget::eventFilter(watched, event);
}

int DecodeRowsView::RowHeight() const { return fontMetrics().height() + 4; }

// The same height that ShowDecoding fixes: three rows of 18 pixels give 56.
QSize DecodeRowsView::sizeHint() const { return {200, rowCount_ * RowHeight() + 2}; }

void DecodeRowsView::ShowDecoding(std::shared_ptr<const FrameDecoding> decoding) {
    decoding_ = std::move(decoding);
    // Picture reads decoding_, so the new decoding must be stored first.
    const int rows = static_cast<int>(Picture().rows.size());
    // The height is touched only when the number of rows changes, so the window is not laid out
    // again for each frame.
    if (rows != rowCount_) {
        rowCount_ = rows;
        setFixedHeight(rowCount_ * RowHeight() + 2);
        updateGeometry();
    }
    setVisible(rowCount_ > 0);
    update();
}

const DecodeRowsPicture& DecodeRowsView::Picture() const {
    // A static empty picture gives the returned reference something lasting to refer to when there
    // is nothing to lay out.
    static const DecodeRowsPicture kNone;
    if (!decoding_ || !screen_->frame()) return kNone;
    const ScreenMapping mapping = screen_->Layout().mapping;
    // Comparing the pointers is enough to tell decodings apart: laidOut_ shares ownership of its
    // decoding, so a new one cannot appear at the same address while it is cached.
    const bool same = laidOut_ && laidOut_->decoding == decoding_ && laidOut_->width == mapping.width &&
                      laidOut_->leftTime == mapping.LeftTime() && laidOut_->rightTime == mapping.RightTime() &&
                      laidOut_->font == font();
    if (!same) {
        const QFontMetricsF metrics(font());
        laidOut_ = LaidOut{decoding_, mapping.width, mapping.LeftTime(), mapping.RightTime(), font(),
                           LayOutDecodeRows(*decoding_, mapping, [&](const std::string& text) {
                               // Texts are measured in the widget's font, the one they are painted
                               // in, which is why the font is part of the comparison above.
                               return metrics.horizontalAdvance(QString::fromStdString(text));
                           })};
    }
    return laidOut_->picture;
}

void DecodeRowsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (!screen_->frame()) return;
    const ScreenLayout layout = screen_->Layout();
    const DecodeRowsPicture& picture = Picture();
    const int rowHeight = RowHeight();
    const QFontMetricsF metrics(font());
    for (int r = 0; r < static_cast<int>(picture.rows.size()); ++r) {
        // The row's name left of the screen where there is room for it.
        const QString name = QString::fromStdString(picture.rows[static_cast<std::size_t>(r)]);
        const QRectF nameRect(0, 1 + r * rowHeight, layout.screen.left() - 4, rowHeight);
        if (metrics.horizontalAdvance(name) <= nameRect.width()) {
            painter.setPen(kRowName);
            painter.drawText(nameRect, Qt::AlignRight | Qt::AlignVCenter, name);
        }
    }
    for (const AnnotationBox& box : picture.boxes) {
        // With 18-pixel rows, a box in row 2 starts at 2 + 36 = 38 and is 16 high, leaving a
        // 2-pixel gap to the next row. The minimum width of 1 keeps very short items visible.
        const QRectF area(layout.screen.left() + box.left, 2 + box.row * rowHeight,
                          std::max(box.right - box.left, 1.0), rowHeight - 2);
        painter.fillRect(area, box.warning ? kWarningBox : kBox);
        if (box.text.empty()) continue;
        painter.setPen(kText);
        painter.drawText(area, Qt::AlignCenter, QString::fromStdString(box.text));
    }
}

}  // namespace qvscope
