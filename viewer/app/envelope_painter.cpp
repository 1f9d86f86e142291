// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "envelope_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "qv/client/plot/screen_painter.h"
#include "qv/client/plot/trace_decimation.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

namespace plot = qv::client::plot;

// The band's colour: the trace's, at a third of its strength over the screen's background.
QColor BandColour(int channel) {
    const QColor trace = TraceColour(channel);
    const QColor back = ScreenBackground();
    const auto mix = [](int a, int b) { return (a + 2 * b) / 3; };
    return QColor(mix(trace.red(), back.red()), mix(trace.green(), back.green()), mix(trace.blue(), back.blue()));
}

}  // namespace

// The two edges go through the decimation the traces do, so a long record
// costs the screen's width: each column spans from the lowest low to the
// highest high in it.
void PaintEnvelope(QPainter& painter, const ScreenLayout& layout, const ShownTrace& trace) {
    if (trace.envelopeLow.empty() || trace.envelopeLow.size() != trace.envelopeHigh.size()) return;
    const plot::PlotScreen screen = plot::ScreenOf(layout.screen, layout.mapping.LeftTime(), layout.mapping.secondsPerDiv);
    const int columns = static_cast<int>(std::lround(screen.width));
    const auto decimate = [&](const std::vector<float>& values) {
        return plot::Decimate(plot::UniformTrace{values.data(), values.size(), trace.firstTime, trace.interval},
                              screen.leftTime, screen.PixelsPerSecond(), columns);
    };
    const plot::DecimatedTrace low = decimate(trace.envelopeLow);
    const plot::DecimatedTrace high = decimate(trace.envelopeHigh);
    const plot::TraceScale scale = trace.PlotScale();
    const auto y = [&](float volts) { return screen.YOfVolts(volts, scale); };
    const QColor colour = BandColour(trace.channel);
    if (!low.columns.empty() && low.columns.size() == high.columns.size()) {
        std::vector<QLineF> lines;
        lines.reserve(low.columns.size());
        for (std::size_t i = 0; i < low.columns.size(); ++i) {
            const double x = screen.left + low.columns[i].x + 0.5;
            lines.emplace_back(x, y(high.columns[i].high), x, y(low.columns[i].low));
        }
        painter.setPen(plot::CosmeticPen(colour));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    // Fewer points than columns: each column spans the band of the points
    // its two edges lie between (a polygon costs many times this to fill).
    const double pixelsPerSample = trace.interval * screen.PixelsPerSecond();
    const double x0 = (trace.firstTime - screen.leftTime) * screen.PixelsPerSecond();
    const long last = static_cast<long>(trace.envelopeLow.size()) - 1;
    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const long from = static_cast<long>(std::floor((column - x0) / pixelsPerSample));
        const long to = static_cast<long>(std::ceil((column + 1 - x0) / pixelsPerSample));
        if (to < 0 || from > last) continue;
        float lowest = trace.envelopeLow[std::clamp(from, 0L, last)];
        float highest = trace.envelopeHigh[std::clamp(from, 0L, last)];
        for (long i = std::max(from, 0L); i <= std::min(to, last); ++i) {
            lowest = std::min(lowest, trace.envelopeLow[i]);
            highest = std::max(highest, trace.envelopeHigh[i]);
        }
        const double x = screen.left + column + 0.5;
        lines.emplace_back(x, y(highest), x, y(lowest));
    }
    painter.setPen(plot::CosmeticPen(colour));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

}  // namespace qvscope
