// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Draws the scope screen's common parts into any paint device: the
// graticule and the traces (through min/max decimation, so a record of any
// length costs what the screen's width does). The callers add their own
// markers and labels around them.
#pragma once

#include <QPainter>
#include <QRect>

#include <cstddef>

#include "qv/client/plot/screen_palette.h"
#include "qv/client/plot/screen_span.h"

namespace qv::client::plot {

// Samples in volts at time firstTime + i * interval (seconds from the trigger).
struct PlotTrace {
    int channel = 1;  // 1, 2, or kMathTraceColour: chooses the colour
    const float* volts = nullptr;
    std::size_t count = 0;
    double firstTime = 0.0;
    double interval = 0.0;
    TraceScale scale;
};

// A one-pixel line drawn directly, not stroked as a polygon.
QPen CosmeticPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine);

// The screen as the area a PlotScreen covers; the trace painter's columns
// follow its whole pixels.
PlotScreen ScreenOf(const QRect& screen, double leftTime, double secondsPerDiv);

// Dotted division lines, the frame and the two centre lines.
void PaintGraticule(QPainter& painter, const QRect& screen, const ScreenPalette& palette);

// Clipped to the screen by the caller when the trace may leave it.
void PaintTrace(QPainter& painter, const PlotScreen& screen, const PlotTrace& trace, const ScreenPalette& palette);

}  // namespace qv::client::plot
