// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qvscope {
namespace {

constexpr double kGripDistance = 6.0;
constexpr int kEighthsPerNotch = 120;

}  // namespace

ScopeView::ScopeView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(500, 380);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

// Only the bands the old and the new traces cover change between two frames
// with the same settings: repainting those alone spares most of the
// screen's pixels, which are most of a frame's painting. Each frame's bands
// are worked out once, when it arrives, and kept for the next one (for the
// size they were worked out at: a resize repaints everything).
void ScopeView::ShowFrame(std::shared_ptr<const ShownFrame> frame) {
    // The persistence picture changes wherever the traces have been.
    bool onlyTracesMove = frame_ && frame && shownTracesSize_ == size() && SameScreenFurniture(*frame_, *frame) &&
                          !persistence_.Active();
    if (display_.drag.Active() && !dragging_ && frame && frame->changesRead >= heldUntil_) {
        display_.drag = MarkerDrag{};
        onlyTracesMove = false;
    }
    QRegion traces;
    if (frame) traces = TraceRegion(LayoutScreen(rect(), frame.get()), *frame);
    if (onlyTracesMove) {
        update(shownTraces_ + traces);
    } else {
        update();
    }
    frame_ = std::move(frame);
    shownTraces_ = traces;
    shownTracesSize_ = size();
    persistence_.Add(frame_, Layout());
}

void ScopeView::SetDisplay(const DisplayState& display) {
    display_ = display;
    display_.cursorChannel = CursorChannelOf(display.cursorChannel);
    display_.selectedChannel = CursorChannelOf(display.selectedChannel);
    update();
}

void ScopeView::HoldDraggedMarkerUntil(std::uint64_t number) {
    heldUntil_ = number;
    if (number == 0 && !dragging_) EndDrag();
}

void ScopeView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, EmptyScreen());
    if (frame_) persistence_.Paint(painter, Layout().screen);
    PaintFrameOverScreen(painter, rect(), frame_.get(), display_, event->region());
}

// The graticule's dotted lines cost more than a frame's traces: drawn once
// for each size of the view, not for each frame.
const QPixmap& ScopeView::EmptyScreen() {
    const qreal ratio = devicePixelRatioF();
    if (emptyScreen_.size() != size() * ratio || emptyScreen_.devicePixelRatio() != ratio) {
        emptyScreen_ = QPixmap(size() * ratio);
        emptyScreen_.setDevicePixelRatio(ratio);
        QPainter painter(&emptyScreen_);
        PaintEmptyScreen(painter, rect());
    }
    return emptyScreen_;
}

// Only what PaintMarkers and PaintCursors draw: a marker not on the screen
// would send changes the user cannot see.
Marker ScopeView::MarkerAt(QPointF point) const {
    if (!frame_ || frame_->view == ScreenView::kXy) return Marker::kNone;
    const bool triggerShown = frame_->view != ScreenView::kRoll;
    const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
    const QRect& s = layout.screen;
    const qv::client::ScopeSettings& scope = frame_->settings;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= kGripDistance; };
    if (point.x() < s.left()) {
        for (int c = 0; c < 2; ++c) {
            if (scope.on[c] && near(point.y(), s.top() + layout.mapping.YOfCode(scope.scale[c].ZeroSample()))) {
                return c == 0 ? Marker::kZero1 : Marker::kZero2;
            }
        }
    }
    if (triggerShown && point.x() > s.right() && near(point.y(), s.top() + layout.mapping.YOfCode(255.0 - scope.triggerLevel))) {
        return Marker::kTriggerLevel;
    }
    if (triggerShown && point.y() < s.top() && near(point.x(), s.left() + layout.mapping.XOfTime(0.0))) {
        return Marker::kTriggerPosition;
    }
    const Cursors& cursors = display_.cursors;
    // A cursor's line spans the screen, not the margins beside it where the markers are.
    const bool inScreenRows = point.y() >= s.top() && point.y() <= s.bottom();
    const bool inScreenColumns = point.x() >= s.left() && point.x() <= s.right();
    if (cursors.timeShown && inScreenRows) {
        if (near(point.x(), s.left() + layout.mapping.XOfTime(cursors.time1))) return Marker::kTime1;
        if (near(point.x(), s.left() + layout.mapping.XOfTime(cursors.time2))) return Marker::kTime2;
    }
    if (cursors.voltsShown && inScreenColumns) {
        const qv::client::ChannelScale& scale = scope.scale[display_.cursorChannel - 1];
        if (near(point.y(), s.top() + layout.mapping.YOfVolts(cursors.volts1, scale))) return Marker::kVolts1;
        if (near(point.y(), s.top() + layout.mapping.YOfVolts(cursors.volts2, scale))) return Marker::kVolts2;
    }
    return Marker::kNone;
}

// The marker follows the pointer at once; the instrument is asked for its
// setting when it is let go, so that a drag costs the link one change and
// the trace does not hop through every code on the way.
void ScopeView::DragTo(QPointF point, bool finished) {
    if (!frame_ || !display_.drag.Active()) return;
    const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
    const QPointF local = point - QPointF(layout.screen.topLeft());
    MarkerDrag& drag = display_.drag;
    drag.at = MovesAcross(drag.marker) ? std::clamp(local.x(), 0.0, layout.mapping.width)
                                       : std::clamp(local.y(), 0.0, layout.mapping.height);
    const qv::client::ChannelScale& cursorScale = frame_->settings.scale[display_.cursorChannel - 1];
    Cursors& cursors = display_.cursors;
    switch (drag.marker) {
        case Marker::kZero1:
        case Marker::kZero2:
            if (finished) emit positionDragged(drag.marker == Marker::kZero1 ? 0 : 1, PositionForY(layout.mapping, drag.at));
            break;
        case Marker::kTriggerLevel:
            if (finished) emit triggerLevelDragged(TriggerLevelForY(layout.mapping, drag.at));
            break;
        case Marker::kTriggerPosition:
            if (finished) emit horizontalPositionDragged(HorizontalPositionForX(layout.mapping, drag.at));
            break;
        case Marker::kTime1: cursors.time1 = layout.mapping.TimeOfX(drag.at); break;
        case Marker::kTime2: cursors.time2 = layout.mapping.TimeOfX(drag.at); break;
        case Marker::kVolts1: cursors.volts1 = layout.mapping.VoltsOfY(drag.at, cursorScale); break;
        case Marker::kVolts2: cursors.volts2 = layout.mapping.VoltsOfY(drag.at, cursorScale); break;
        case Marker::kNone: return;
    }
    emit cursorsMoved();
    update();
}

void ScopeView::EndDrag() {
    display_.drag = MarkerDrag{};
    update();
}

void ScopeView::mousePressEvent(QMouseEvent* event) {
    const Marker marker = MarkerAt(event->position());
    if (marker == Marker::kNone) return;
    display_.drag = MarkerDrag{marker, 0.0};
    if (marker == Marker::kZero1 || marker == Marker::kZero2) display_.selectedChannel = marker == Marker::kZero1 ? 1 : 2;
    dragging_ = true;
    heldUntil_ = 0;
    DragTo(event->position(), false);
}

void ScopeView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) DragTo(event->position(), false);
}

// A cursor is the view's own and is where it was let go; a marker waits
// for its read-back (see HoldDraggedMarkerUntil, called while the release
// is sent).
void ScopeView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const Marker marker = display_.drag.marker;
    heldUntil_ = 0;
    DragTo(event->position(), true);
    dragging_ = false;
    const bool setting = marker == Marker::kZero1 || marker == Marker::kZero2 || marker == Marker::kTriggerLevel ||
                         marker == Marker::kTriggerPosition;
    if (!setting || heldUntil_ == 0) EndDrag();
}

void ScopeView::wheelEvent(QWheelEvent* event) {
    wheelEighths_ += event->angleDelta().y();
    const int notches = wheelEighths_ / kEighthsPerNotch;
    wheelEighths_ -= notches * kEighthsPerNotch;
    event->accept();
    if (notches == 0) return;
    if (!(event->modifiers() & Qt::ControlModifier)) {
        emit timeStepped(notches);
        return;
    }
    int channel = display_.selectedChannel;
    if (frame_) {
        const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
        const QPointF local = event->position() - QPointF(layout.screen.topLeft());
        channel = ChannelNearest(*frame_, layout.mapping, local.x(), local.y(), channel);
    }
    display_.selectedChannel = channel;
    emit voltsStepped(channel - 1, notches);
}

}  // namespace qvscope
