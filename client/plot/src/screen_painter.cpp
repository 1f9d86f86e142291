// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/plot/screen_painter.h"

#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "qv/client/plot/trace_decimation.h"

namespace qv::client::plot {

// Draws the scope's grid and traces on the caller's painter, with cosmetic pens that stay one
// pixel wide under any transform. A trace passes through Decimate, which answers either columns,
// drawn as separate vertical lines, or points, drawn as one polyline. Its x values count from the
// screen's left edge, which is added back here, while rows come from YOfCode. Both paint functions
// leave their last pen set on the painter.
QPen CosmeticPen(const QColor& colour, Qt::PenStyle style) {
    QPen pen(colour, 1, style);
    pen.setCosmetic(true);
    return pen;
}

PlotScreen ScreenOf(const QRect& screen, double leftTime, double secondsPerDiv) {
    PlotScreen plot;
    plot.left = screen.left();
    plot.top = screen.top();
    // At least one pixel, so that an empty rectangle still gives PixelsPerSecond a positive width;
    // Decimate returns nothing for a zero scale.
    plot.width = std::max(1, screen.width());
    plot.height = std::max(1, screen.height());
    plot.leftTime = leftTime;
    plot.secondsPerDiv = secondsPerDiv;
    return plot;
}

void PaintGraticule(QPainter& painter, const QRect& screen, const ScreenPalette& palette) {
    painter.setPen(CosmeticPen(palette.grid, Qt::DotLine));
    for (int i = 1; i < kDivisionsX; ++i) {
        const int x = screen.left() + screen.width() * i / kDivisionsX;
        painter.drawLine(x, screen.top(), x, screen.bottom());
    }
    for (int i = 1; i < kDivisionsY; ++i) {
        const int y = screen.top() + screen.height() * i / kDivisionsY;
        painter.drawLine(screen.left(), y, screen.right(), y);
    }
    painter.setPen(CosmeticPen(palette.grid));
    // A one-pixel outline covers one pixel more than the rectangle's size, so shrinking it keeps
    // the right and bottom edges inside the screen.
    painter.drawRect(screen.adjusted(0, 0, -1, -1));
    const int cx = screen.center().x();
    const int cy = screen.center().y();
    painter.drawLine(cx, screen.top(), cx, screen.bottom());
    painter.drawLine(screen.left(), cy, screen.right(), cy);
}

void PaintTrace(QPainter& painter, const PlotScreen& screen, const PlotTrace& trace, const ScreenPalette& palette) {
    const UniformTrace uniform{trace.volts, trace.count, trace.firstTime, trace.interval};
    const int columns = static_cast<int>(std::lround(screen.width));
    const DecimatedTrace decimated = Decimate(uniform, screen.leftTime, screen.PixelsPerSecond(), columns);
    painter.setPen(CosmeticPen(palette.Trace(trace.channel)));
    // YOfVolts with the scale's factors taken once per trace, not per point.
    const double zero = trace.scale.zeroCode;
    const double voltsPerStep = trace.scale.voltsPerStep;
    // With zero at 128 and 0.01 V per step, 0.5 V is code 178, which lies 77/255 of the height
    // below the top.
    const auto y = [&](float volts) { return screen.YOfCode(zero + volts / voltsPerStep); };
    if (!decimated.columns.empty()) {
        std::vector<QLineF> lines;
        lines.reserve(decimated.columns.size());
        for (const TraceColumn& column : decimated.columns) {
            // The half pixel puts the line in the middle of its column.
            const double x = screen.left + column.x + 0.5;
            lines.emplace_back(x, y(column.high), x, y(column.low));
        }
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    std::vector<QPointF> points;
    points.reserve(decimated.pointX.size());
    for (std::size_t i = 0; i < decimated.pointX.size(); ++i) {
        points.emplace_back(screen.left + decimated.pointX[i], y(decimated.pointValue[i]));
    }
    // Also reached when Decimate rejected its input; with no points nothing is drawn.
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace qv::client::plot
