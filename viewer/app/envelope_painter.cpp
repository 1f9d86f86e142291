// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "envelope_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "qv/client/plot/screen_painter.h"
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

// Each column spans from the lowest low to the highest high of the points
// its two edges lie between and the one beyond each edge, so the band meets
// itself from column to column and every extreme is kept; the cost follows
// the points and the screen's width, and a polygon between the two edges
// would cost many times this to fill.
void PaintEnvelope(QPainter& painter, const ScreenLayout& layout, const ShownTrace& trace) {
    if (trace.envelopeLow.empty() || trace.envelopeLow.size() != trace.envelopeHigh.size()) return;
    // By the screen's own mapping, whatever part of the record it shows.
    const ScreenMapping& mapping = layout.mapping;
    const int columns = layout.screen.width();
    const plot::TraceScale scale = trace.PlotScale();
    const double top = layout.screen.top();
    const auto y = [&](float volts) { return top + mapping.YOfCode(scale.CodeOfVolts(volts)); };
    const double x0 = mapping.XOfTime(trace.firstTime);
    const double pixelsPerSample = mapping.XOfTime(trace.firstTime + trace.interval) - x0;
    if (!(pixelsPerSample > 0.0)) return;
    const long last = static_cast<long>(trace.envelopeLow.size()) - 1;
    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const long from = static_cast<long>(std::floor((column - x0) / pixelsPerSample));
        const long to = static_cast<long>(std::ceil((column + 1 - x0) / pixelsPerSample));
        if (to < 0 || from > last) continue;
        const long first = std::max(from, 0L);
        float lowest = trace.envelopeLow[first];
        float highest = trace.envelopeHigh[first];
        for (long i = first + 1; i <= std::min(to, last); ++i) {
            lowest = std::min(lowest, trace.envelopeLow[i]);
            highest = std::max(highest, trace.envelopeHigh[i]);
        }
        const double x = layout.screen.left() + column + 0.5;
        lines.emplace_back(x, y(highest), x, y(lowest));
    }
    painter.setPen(plot::CosmeticPen(BandColour(trace.channel)));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

}  // namespace qvscope
