// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "overview_strip.h"

#include <QMouseEvent>
#include <QPainter>

#include "scope_painter.h"
#include "trace_colours.h"

namespace qvscope {

OverviewStrip::OverviewStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("overviewStrip");
    setFixedHeight(kHeight);
    setToolTip(tr("The whole record; the box is the zoomed screen: drag it to move the zoom"));
}

// The shared pointer keeps the frame alive for later repaints. With a null frame only the
// background, the shading and the box are drawn.
void OverviewStrip::Show(std::shared_ptr<const ShownFrame> frame, const ViewWindow& window) {
    frame_ = std::move(frame);
    window_ = window;
    update();
}

void OverviewStrip::ShowReferences(std::shared_ptr<const ReferenceTraces> references) {
    references_ = std::move(references);
    update();
}

// The screen's own margins left and right: each column of the strip lies
// under the same time on the whole screen as the screen's would unzoomed.
QRect OverviewStrip::ScreenArea() const { return rect().adjusted(kMarkerMargin, 3, -kMarkerMargin, -3); }

// left and width are fractions of the whole record: on an area 400 pixels wide, left 0.25 and
// width 0.5 give a box 200 wide, starting 100 in. top and bottom are sample codes that grow
// upwards while pixels grow downwards, hence the subtraction from codes.
QRectF OverviewStrip::WindowBox() const {
    const QRect area = ScreenArea();
    const double codes = kSampleSteps;
    return QRectF(area.left() + window_.left * area.width(), area.top() + (codes - window_.top) / codes * area.height(),
                  window_.width * area.width(), (window_.top - window_.bottom) / codes * area.height());
}

void OverviewStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ScreenBackground());
    const QRect area = ScreenArea();
    if (frame_) {
        // The layout is made for this frame, then its screen and mapping are replaced by the
        // strip's own area. The lower limit of 1 keeps the mapping from a zero or negative size in
        // a very narrow widget.
        ScreenLayout layout = LayoutScreen(rect(), frame_.get());
        layout.screen = area;
        layout.mapping.width = std::max(1, area.width());
        layout.mapping.height = std::max(1, area.height());
        // References first, so the frame's traces lie over them.
        if (references_) PaintReferences(painter, layout, *frame_, *references_);
        painter.save();
        painter.setClipRect(area);
        for (const ShownTrace& trace : frame_->traces) PaintShownTrace(painter, layout, trace);
        painter.restore();
    }
    QColor shade = ScreenBackground();
    shade.setAlpha(150);
    const QRectF box = WindowBox();
    // What the zoomed screen leaves out, dimmed; the box itself framed.
    painter.fillRect(QRectF(area.left(), area.top(), box.left() - area.left(), area.height()), shade);
    // QRect's right() is the last pixel inside, one less than the edge, while QRectF's is the edge
    // itself. With left 10 and width 100 it gives 109, so the 1 is added to shade up to 110.
    painter.fillRect(QRectF(box.right(), area.top(), area.right() + 1 - box.right(), area.height()), shade);
    painter.setPen(QPen(TriggerColour(), 1));
    // A one-pixel outline reaches one pixel past the rectangle on the right and below, so it is
    // drawn smaller by one to stay in the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

// A press already centres the zoom there, before any movement.
void OverviewStrip::mousePressEvent(QMouseEvent* event) { DragTo(event->position().x()); }

void OverviewStrip::mouseMoveEvent(QMouseEvent* event) {
    // In a move event button() is empty; the buttons held down are in buttons().
    if (event->buttons() & Qt::LeftButton) DragTo(event->position().x());
}

// Sends the place as a fraction of the area: with left 10 and width 200, x = 60 gives 0.25. A drag
// past the ends gives values below 0 or above 1, which are not limited here. The box itself moves
// only when Show brings a new window.
void OverviewStrip::DragTo(double x) {
    const QRect area = ScreenArea();
    emit centreDragged((x - area.left()) / std::max(1, area.width()));
}

}  // namespace qvscope
