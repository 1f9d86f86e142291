// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qvscope {
namespace {

constexpr double kGripDistance = 6.0;
constexpr int kEighthsPerNotch = 120;
// Two notches double the zoom.
constexpr double kZoomPerNotch = 1.4142135623730951;

}  // namespace

ScopeView::ScopeView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(500, 240);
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
    if (frame) traces = TraceRegion(LayoutScreen(rect(), frame.get(), display_.zoom), *frame);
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
    const bool zoomed = display.zoom != display_.zoom;
    display_ = display;
    if (zoomed) emit zoomChanged(display_.zoom);
    display_.cursorChannel = CursorChannelOf(display.cursorChannel);
    display_.selectedChannel = CursorChannelOf(display.selectedChannel);
    update();
}

void ScopeView::SetZoom(const ViewWindow& window) {
    if (window == display_.zoom) return;
    display_.zoom = window;
    update();
    emit zoomChanged(window);
}

QPointF ScopeView::ShareOfScreen(QPointF point) const {
    const ScreenLayout layout = Layout();
    const QPointF local = point - QPointF(layout.screen.topLeft());
    return {local.x() / layout.mapping.width, local.y() / layout.mapping.height};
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
    // The pixmap's size is in device pixels: a 500 x 380 view at ratio 2 needs 1000 x 760. With
    // the ratio set before the painter opens, PaintEmptyScreen still draws in widget coordinates.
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
    const ScreenLayout layout = Layout();
    const QRect& s = layout.screen;
    // A zoomed screen may leave a marker's place outside it, where it is not drawn.
    const auto rowShown = [&s](double y) { return y >= s.top() && y <= s.bottom() + 1; };
    const qv::client::ScopeSettings& scope = frame_->settings;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= kGripDistance; };
    if (point.x() < s.left()) {
        for (int c = 0; c < 2; ++c) {
            const double y = s.top() + layout.mapping.YOfCode(scope.scale[c].ZeroSample());
            if (scope.on[c] && rowShown(y) && near(point.y(), y)) {
                return c == 0 ? Marker::kZero1 : Marker::kZero2;
            }
        }
    }
    const double levelY = s.top() + layout.mapping.YOfCode(255.0 - scope.triggerLevel);
    if (triggerShown && point.x() > s.right() && rowShown(levelY) && near(point.y(), levelY)) {
        return Marker::kTriggerLevel;
    }
    const double triggerX = s.left() + layout.mapping.XOfTime(0.0);
    if (triggerShown && point.y() < s.top() && triggerX >= s.left() && triggerX <= s.right() + 1 &&
        near(point.x(), triggerX)) {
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
    const ScreenLayout layout = Layout();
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

// Where no marker is held, a drag zooms: the left button pans the zoomed
// picture, the right one draws the box to zoom to.
void ScopeView::mousePressEvent(QMouseEvent* event) {
    const Marker marker = event->button() == Qt::LeftButton ? MarkerAt(event->position()) : Marker::kNone;
    if (marker == Marker::kNone) {
        if (!ZoomApplies(frame_.get())) return;
        zoomDragFrom_ = event->position();
        zoomDragWindow_ = display_.zoom;
        if (event->button() == Qt::LeftButton && display_.zoom.Zoomed()) {
            zoomDrag_ = ZoomDrag::kPan;
            setCursor(Qt::ClosedHandCursor);
        } else if (event->button() == Qt::RightButton) {
            zoomDrag_ = ZoomDrag::kBox;
            if (band_ == nullptr) band_ = new QRubberBand(QRubberBand::Rectangle, this);
            band_->setGeometry(QRect(event->position().toPoint(), QSize()));
            band_->show();
        }
        return;
    }
    display_.drag = MarkerDrag{marker, 0.0};
    if (marker == Marker::kZero1 || marker == Marker::kZero2) display_.selectedChannel = marker == Marker::kZero1 ? 1 : 2;
    dragging_ = true;
    heldUntil_ = 0;
    DragTo(event->position(), false);
}

void ScopeView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) DragTo(event->position(), false);
    if (zoomDrag_ == ZoomDrag::kPan) {
        const ScreenLayout layout = Layout();
        const QPointF moved = event->position() - zoomDragFrom_;
        SetZoom(Panned(zoomDragWindow_, moved.x() / layout.mapping.width, moved.y() / layout.mapping.height));
    }
    if (zoomDrag_ == ZoomDrag::kBox) band_->setGeometry(QRectF(zoomDragFrom_, event->position()).normalized().toRect());
}

// A cursor is the view's own and is where it was let go; a marker waits
// for its read-back (see HoldDraggedMarkerUntil, called while the release
// is sent).
void ScopeView::mouseReleaseEvent(QMouseEvent* event) {
    if (zoomDrag_ != ZoomDrag::kNone) {
        if (zoomDrag_ == ZoomDrag::kBox) {
            band_->hide();
            const ScreenLayout layout = Layout();
            const QPointF from = ShareOfScreen(zoomDragFrom_);
            const QPointF to = ShareOfScreen(event->position());
            // A box of a few pixels is a click, not a zoom.
            constexpr double kSmallestBox = 4.0;
            SetZoom(ZoomedToBox(display_.zoom, from.x(), from.y(), to.x(), to.y(), kSmallestBox / layout.mapping.width,
                                kSmallestBox / layout.mapping.height));
        }
        zoomDrag_ = ZoomDrag::kNone;
        unsetCursor();
        return;
    }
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
    // Some platforms turn a wheel turned with Shift into a sideways one; a
    // sideways swipe without it is no notch.
    const QPoint delta = event->angleDelta();
    wheelEighths_ += delta.y() == 0 && (event->modifiers() & Qt::ShiftModifier) ? delta.x() : delta.y();
    const int notches = wheelEighths_ / kEighthsPerNotch;
    wheelEighths_ -= notches * kEighthsPerNotch;
    event->accept();
    if (notches == 0) return;
    if (event->modifiers() & Qt::ShiftModifier) {
        ZoomByWheel(event, notches);
        return;
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        emit timeStepped(notches);
        return;
    }
    int channel = display_.selectedChannel;
    if (frame_) {
        const ScreenLayout layout = Layout();
        const QPointF local = event->position() - QPointF(layout.screen.topLeft());
        channel = ChannelNearest(*frame_, layout.mapping, local.x(), local.y(), channel);
    }
    display_.selectedChannel = channel;
    emit voltsStepped(channel - 1, notches);
}

// Shift: across about the pointer; Ctrl+Shift: up about it. A notch away
// from the user zooms in, as the time base's notch goes faster.
void ScopeView::ZoomByWheel(QWheelEvent* event, int notches) {
    if (!ZoomApplies(frame_.get())) return;
    const QPointF at = ShareOfScreen(event->position());
    const double factor = std::pow(kZoomPerNotch, notches);
    SetZoom(event->modifiers() & Qt::ControlModifier ? ZoomedUp(display_.zoom, factor, at.y())
                                                     : ZoomedAcross(display_.zoom, factor, at.x()));
}

void ScopeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (MarkerAt(event->position()) == Marker::kNone) ResetZoom();
}

}  // namespace qvscope
