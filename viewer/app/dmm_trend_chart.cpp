// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dmm_trend_chart.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <string>

#include "chart_axis.h"
#include "dmm_trend.h"
#include "panel_helpers.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

// Draws a multimeter trend from scratch at each paint: the axes are fitted to the points held,
// then come the grid with its labels, the dashed statistics and last the readings. The widget
// stores only a pointer to the trend, so a paint shows whatever the trend holds at that moment.
// Both ranges feed the two mapping lambdas in paintEvent, which every later step uses to turn
// seconds and values into pixels.
constexpr int kMaxTimeTicks = 5;
constexpr int kMaxValueTicks = 4;
constexpr double kMinutesFrom = 120.0;  // seconds the time axis spans before it counts minutes
constexpr double kValuePadding = 0.08;

// Needs at least one point, and takes the first and last as the extremes, so the points must be in
// time order. The span is at least one second, which keeps the division in the x mapping from
// zero: a lone reading at 12 s gives 12 to 13.
AxisRange TimeRange(const DmmTrend& trend) {
    const double first = trend.points().front().seconds;
    const double last = trend.points().back().seconds;
    return AxisRange{first, std::max(last, first + 1.0)};
}

AxisRange ValueRange(const DmmTrend& trend) {
    // Tells the first usable reading from the later ones, so the initial 0 never enters the range:
    // 4.9 and 5.1 give 4.9 to 5.1, not 0 to 5.1. With over-range readings only, Padded receives 0
    // to 0.
    bool any = false;
    AxisRange range{0.0, 0.0};
    for (const TrendPoint& point : trend.points()) {
        if (point.overRange) continue;
        range.low = any ? std::min(range.low, point.value) : point.value;
        range.high = any ? std::max(range.high, point.value) : point.value;
        any = true;
    }
    return Padded(range, kValuePadding);
}

QString TimeText(double seconds, bool minutes) {
    // A free function has no tr of its own, so the class is named as the translation context.
    return minutes ? QCoreApplication::translate("qvscope::DmmTrendChart", "%1 min").arg(seconds / 60.0)
                   : QCoreApplication::translate("qvscope::DmmTrendChart", "%1 s").arg(seconds);
}

}  // namespace

DmmTrendChart::DmmTrendChart(QWidget* parent) : QWidget(parent) {
    setObjectName("dmmTrendChart");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DmmTrendChart::ShowTrend(const DmmTrend* trend) {
    trend_ = trend;
    // Schedules a repaint even for the same pointer, so a call with the same trend redraws it
    // after its points have changed.
    update();
}

QSize DmmTrendChart::sizeHint() const { return QSize(320, 180); }

QSize DmmTrendChart::minimumSizeHint() const { return QSize(200, 120); }

void DmmTrendChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ScreenBackground());
    const QFontMetrics metrics(font());
    const int left = metrics.horizontalAdvance("-888.8 mOhm") + 6;
    const QRect plot = rect().adjusted(left, metrics.height() / 2 + 2, -8, -metrics.height() - 6);
    painter.setPen(GridColour());
    painter.drawRect(plot);
    // Must come before the ranges are worked out, as TimeRange reads the first and last point. The
    // size test also stops a plot too small to draw in.
    if (trend_ == nullptr || trend_->points().empty() || plot.width() < 10 || plot.height() < 10) {
        painter.setPen(CursorColour());
        painter.drawText(plot, Qt::AlignCenter, tr("No readings yet"));
        return;
    }
    const std::string unit(qv::client::DmmFunctionOf(trend_->function().value_or(0)).unit);
    const AxisRange time = TimeRange(*trend_);
    const AxisRange value = ValueRange(*trend_);
    const auto x = [&](double seconds) {
        return plot.left() + (seconds - time.low) / (time.high - time.low) * plot.width();
    };
    // Pixels grow downwards, so the value is subtracted from the bottom: the low end lands on the
    // bottom edge and greater values above it.
    const auto y = [&](double v) { return plot.bottom() - (v - value.low) / (value.high - value.low) * plot.height(); };

    const bool minutes = time.high - time.low > kMinutesFrom;
    const double timeScale = minutes ? 60.0 : 1.0;
    // Ticks are picked in the unit shown, so they suit minutes when minutes are counted. For 0 to
    // 300 s the range handed over is 0 to 5; a tick at 2 is scaled back to 120 s for its position,
    // and TimeText divides it again to print "2 min".
    for (const double tick : Ticks(AxisRange{time.low / timeScale, time.high / timeScale}, kMaxTimeTicks)) {
        const double px = x(tick * timeScale);
        painter.setPen(GridColour());
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        painter.setPen(CursorColour());
        painter.drawText(QRectF(px - 40, plot.bottom() + 2, 80, metrics.height() + 2), Qt::AlignHCenter | Qt::AlignTop,
                         TimeText(tick * timeScale, minutes));
    }
    for (const double tick : Ticks(value, kMaxValueTicks)) {
        const double py = y(tick);
        painter.setPen(GridColour());
        painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        painter.setPen(CursorColour());
        painter.drawText(QRectF(0, py - metrics.height(), left - 4, 2 * metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         EngText(tick, unit.c_str()));
    }

    // Set only now because the labels lie outside the plot. The statistics' levels take no part in
    // ValueRange, so one beyond the axis is cut off here instead of crossing the margins.
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const std::optional<TrendStatistics> statistics = trend_->statistics()) {
        QPen dashed(TriggerColour(), 1, Qt::DashLine);
        painter.setPen(dashed);
        for (const double level : {statistics->minimum, statistics->maximum, statistics->mean}) {
            painter.drawLine(QPointF(plot.left(), y(level)), QPointF(plot.right(), y(level)));
        }
    }
    QPainterPath line;
    bool drawing = false;
    painter.setPen(QPen(TraceColour(0), 1.5));
    for (const TrendPoint& point : trend_->points()) {
        // An over-range reading has no height to draw at, so it becomes a 6-pixel mark at the top
        // and breaks the line. Readings 1, 2, over-range, 3, 4 give two separate pieces, with no
        // stroke joining 2 to 3.
        if (point.overRange) {
            painter.drawLine(QPointF(x(point.seconds), plot.top()), QPointF(x(point.seconds), plot.top() + 6));
            drawing = false;
            continue;
        }
        const QPointF at(x(point.seconds), y(point.value));
        if (drawing) {
            line.lineTo(at);
        } else {
            line.moveTo(at);
        }
        drawing = true;
    }
    painter.drawPath(line);
    // A path with a single moveTo has no segment to stroke, so a lone reading gets a small circle
    // at that position.
    if (trend_->points().size() == 1) painter.drawEllipse(line.currentPosition(), 2.0, 2.0);
}

}  // namespace qvscope
