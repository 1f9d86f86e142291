// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Paints the scope screen of a frame into any paint device (the window, a
// PNG, the benchmark's image): graticule, traces through min/max
// decimation, the 0 V, trigger level and trigger position markers, cursors
// and the scale labels.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QStringList>

#include "display_state.h"
#include "screen_mapping.h"
#include "shown_frame.h"

namespace qvscope {

// Room left of and below the screen for the markers and labels.
inline constexpr int kMarkerMargin = 18;

struct ScreenLayout {
    QRect screen;  // the 10 x 8 divisions
    ScreenMapping mapping;
};

// The window applies to a frame drawn against time; XY and roll are drawn whole.
ScreenLayout LayoutScreen(const QRect& area, const ShownFrame* frame, const ViewWindow& window = {});
bool ZoomApplies(const ShownFrame* frame);

// Zoomed in to fewer ADC samples than one per this many pixels, each sample
// is drawn as a dot on the line through the points.
inline constexpr double kPixelsPerSampleForDots = 8.0;
bool SamplesShownAsDots(const ScreenLayout& layout, const ShownFrame& frame);

void PaintScope(QPainter& painter, const QRect& area, const ShownFrame* frame, const DisplayState& display);

// PaintScope in two layers: the background and graticule, which depend only
// on the area (the live view keeps them as an image), and the frame over them.
// Markers and labels that `exposed` (the part being repainted) does not reach
// are left as they are.
void PaintEmptyScreen(QPainter& painter, const QRect& area);
void PaintFrameOverScreen(QPainter& painter, const QRect& area, const ShownFrame* frame, const DisplayState& display,
                          const QRegion& exposed);

// The notices over the picture (display_state.h's ScreenNotices): the
// acquisition state in the top right corner, the clipped channels in their
// colours at the top left, a veil and a word over a stale picture, a banner
// in the middle. Painted with or without a frame.
void PaintNotices(QPainter& painter, const QRect& area, const ScreenNotices& notices);

// One trace, against time on the layout's screen (zoomed as it is), with a
// dot on each ADC sample when `dotsSampleRate` is that rate (0: none).
void PaintShownTrace(QPainter& painter, const ScreenLayout& layout, const ShownTrace& trace, double dotsSampleRate = 0.0);

// The traces alone, for the benchmark: what a frame costs to draw.
void PaintTraces(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame);

// Whether two frames differ in nothing but their traces: the same markers,
// labels and scales.
bool SameScreenFurniture(const ShownFrame& a, const ShownFrame& b);

// Where the frame's traces are painted: a band of the screen's width for
// each, from its highest to its lowest point.
QRegion TraceRegion(const ScreenLayout& layout, const ShownFrame& frame);

// The cursors' times, volts and differences, a line each: what the
// readout box in the screen's corner and the measurement dock show.
QStringList CursorReadoutLines(const Cursors& cursors, int channel);
// The readout box, in the screen's top right corner while cursors are shown.
void PaintCursorReadout(QPainter& painter, const ScreenLayout& layout, const DisplayState& display);
// A dragged marker where the pointer holds it: a dashed line across the
// screen, its flag, and what it stands for in volts or seconds beside it.
void PaintMarkerDrag(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame, const DisplayState& display);

// "zoom x4", "zoom x4 across, x2 up": what says the screen's scales are not
// the instrument's; empty when not zoomed.
QString ZoomLabel(const ViewWindow& window);

// The math trace's scale as the screen labels it: "M 500 mV²/div".
QString MathLabel(const MathScale& scale);

// The references switched on, under the frame's traces (none in XY).
void PaintReferences(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame,
                     const ReferenceTraces& references);
// A reference's scale as the screen labels it: "R1 500 mV/div", for the
// share of the codes that `window` shows (zoomed x2 up, "R1 250 mV/div").
QString ReferenceLabel(int slot, const ReferenceTrace& reference, const ViewWindow& window = {});

}  // namespace qvscope
