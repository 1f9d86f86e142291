// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The part of the record the screen shows when zoomed: across, a share of
// the instrument's ten divisions (0 its left edge, 1 its right); up, a span
// of the sample scale's codes (0 the bottom edge, 255 the top). Kept as
// shares of the instrument's screen, a zoom stays where it is on the screen
// as the time base or a channel's scale changes, as a bench scope's zoom
// window does. Every operation keeps the window inside the whole screen.
#pragma once

namespace qvscope {

// How far in the window goes: past a thousand times the record's 1200 points
// are some pixels apart each even on a small screen, and the codes' 255 steps
// some ten pixels at sixty-four times.
inline constexpr double kMostHorizontalZoom = 1000.0;
inline constexpr double kMostVerticalZoom = 64.0;

struct ViewWindow {
    double left = 0.0;    // share of the whole screen's width at the left edge
    double width = 1.0;   // share shown: 1 / the horizontal zoom
    double bottom = 0.0;  // sample code at the bottom edge
    double top = 255.0;   // sample code at the top edge

    double HorizontalZoom() const { return 1.0 / width; }
    double VerticalZoom() const;
    bool Zoomed() const;

    bool operator==(const ViewWindow&) const = default;
};

// Zoomed by `factor` (over 1 in, under 1 out) about the point `across` shares
// of the shown width from its left edge (or `down` of its height from the top),
// which stays where it is unless the window meets an edge of the screen.
ViewWindow ZoomedAcross(const ViewWindow& window, double factor, double across);
ViewWindow ZoomedUp(const ViewWindow& window, double factor, double down);

// Moved by shares of the shown width (positive: the picture moves right, so
// earlier times come into view) and height (positive: the picture moves
// down), as a drag of the picture moves it.
ViewWindow Panned(const ViewWindow& window, double across, double down);

// The box between two points, each in shares of the shown width and height
// from the top left, made the whole screen. A box thinner than a pixel's
// share in one direction leaves that direction as it is.
ViewWindow ZoomedToBox(const ViewWindow& window, double across1, double down1, double across2, double down2,
                       double pixelAcross, double pixelDown);

// The window moved across so that its middle is `centre` (a share of the
// whole screen): what dragging the overview strip's box does.
ViewWindow CentredAcross(const ViewWindow& window, double centre);

}  // namespace qvscope
