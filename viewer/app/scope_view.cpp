#include "scope_view.h"

#include <QMouseEvent>
#include <QPainter>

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

void ScopeView::ShowFrame(std::shared_ptr<const ShownFrame> frame) {
    frame_ = std::move(frame);
    update();
}

void ScopeView::SetCursorChannel(int channel) {
    cursorChannel_ = channel == 2 ? 2 : 1;
    update();
}

void ScopeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintScope(painter, rect(), frame_.get(), cursors_, cursorChannel_);
}

ScopeView::Grip ScopeView::GripAt(QPointF point) const {
    if (!frame_) return Grip::kNone;
    const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
    const QRect& s = layout.screen;
    const qvctl::ScopeState& scope = frame_->settings.scope;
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
    if (cursors_.timeShown) {
        if (near(point.x(), s.left() + layout.mapping.XOfTime(cursors_.time1))) return Grip::kTime1;
        if (near(point.x(), s.left() + layout.mapping.XOfTime(cursors_.time2))) return Grip::kTime2;
    }
    if (cursors_.voltsShown) {
        const qvctl::ChannelScale& scale = scope.scale[cursorChannel_ - 1];
        if (near(point.y(), s.top() + layout.mapping.YOfVolts(cursors_.volts1, scale))) return Grip::kVolts1;
        if (near(point.y(), s.top() + layout.mapping.YOfVolts(cursors_.volts2, scale))) return Grip::kVolts2;
    }
    return Grip::kNone;
}

void ScopeView::DragTo(QPointF point, bool finished) {
    if (!frame_) return;
    const ScreenLayout layout = LayoutScreen(rect(), frame_.get());
    const QPointF local = point - QPointF(layout.screen.topLeft());
    const qvctl::ChannelScale& cursorScale = frame_->settings.scope.scale[cursorChannel_ - 1];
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
        case Grip::kTime1: cursors_.time1 = layout.mapping.TimeOfX(local.x()); break;
        case Grip::kTime2: cursors_.time2 = layout.mapping.TimeOfX(local.x()); break;
        case Grip::kVolts1: cursors_.volts1 = layout.mapping.VoltsOfY(local.y(), cursorScale); break;
        case Grip::kVolts2: cursors_.volts2 = layout.mapping.VoltsOfY(local.y(), cursorScale); break;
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
