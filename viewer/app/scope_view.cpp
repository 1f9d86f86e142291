// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <cmath>

namespace qvscope {
namespace {

constexpr double kGripDistance = 6.0;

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
    const bool onlyTracesMove =
        frame_ && frame && shownTracesSize_ == size() && SameScreenFurniture(*frame_, *frame);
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
}

void ScopeView::SetDisplay(const DisplayState& display) {
    display_ = display;
    display_.cursorChannel = CursorChannelOf(display.cursorChannel);
    update();
}

void ScopeView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, EmptyScreen());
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

ScopeView::Grip ScopeView::GripAt(QPointF point) const {
    if (!frame_) return Grip::kNone;
    const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
    const QRect& s = layout.screen;
    const qv::client::ScopeSettings& scope = frame_->settings;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= kGripDistance; };
    if (point.x() < s.left()) {
        for (int c = 0; c < 2; ++c) {
            if (scope.on[c] && near(point.y(), s.top() + layout.mapping.YOfCode(scope.scale[c].ZeroSample()))) {
                return c == 0 ? Grip::kZero1 : Grip::kZero2;
            }
        }
    }
    if (point.x() > s.right() && near(point.y(), s.top() + layout.mapping.YOfCode(255.0 - scope.triggerLevel))) {
        return Grip::kTriggerLevel;
    }
    if (point.y() < s.top() && near(point.x(), s.left() + layout.mapping.XOfTime(0.0))) return Grip::kTriggerPosition;
    const Cursors& cursors = display_.cursors;
    if (cursors.timeShown) {
        if (near(point.x(), s.left() + layout.mapping.XOfTime(cursors.time1))) return Grip::kTime1;
        if (near(point.x(), s.left() + layout.mapping.XOfTime(cursors.time2))) return Grip::kTime2;
    }
    if (cursors.voltsShown) {
        const qv::client::ChannelScale& scale = scope.scale[display_.cursorChannel - 1];
        if (near(point.y(), s.top() + layout.mapping.YOfVolts(cursors.volts1, scale))) return Grip::kVolts1;
        if (near(point.y(), s.top() + layout.mapping.YOfVolts(cursors.volts2, scale))) return Grip::kVolts2;
    }
    return Grip::kNone;
}

void ScopeView::DragTo(QPointF point, bool finished) {
    if (!frame_) return;
    const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
    const QPointF local = point - QPointF(layout.screen.topLeft());
    const qv::client::ChannelScale& cursorScale = frame_->settings.scale[display_.cursorChannel - 1];
    Cursors& cursors = display_.cursors;
    switch (grip_) {
        case Grip::kZero1:
        case Grip::kZero2:
            if (finished) emit positionDragged(grip_ == Grip::kZero1 ? 0 : 1, PositionForY(layout.mapping, local.y()));
            break;
        case Grip::kTriggerLevel:
            if (finished) emit triggerLevelDragged(TriggerLevelForY(layout.mapping, local.y()));
            break;
        case Grip::kTriggerPosition:
            if (finished) emit horizontalPositionDragged(HorizontalPositionForX(layout.mapping, local.x()));
            break;
        case Grip::kTime1: cursors.time1 = layout.mapping.TimeOfX(local.x()); break;
        case Grip::kTime2: cursors.time2 = layout.mapping.TimeOfX(local.x()); break;
        case Grip::kVolts1: cursors.volts1 = layout.mapping.VoltsOfY(local.y(), cursorScale); break;
        case Grip::kVolts2: cursors.volts2 = layout.mapping.VoltsOfY(local.y(), cursorScale); break;
        case Grip::kNone: return;
    }
    emit cursorsMoved();
    update();
}

void ScopeView::mousePressEvent(QMouseEvent* event) { grip_ = GripAt(event->position()); }

void ScopeView::mouseMoveEvent(QMouseEvent* event) { DragTo(event->position(), false); }

void ScopeView::mouseReleaseEvent(QMouseEvent* event) {
    DragTo(event->position(), true);
    grip_ = Grip::kNone;
}

}  // namespace qvscope
