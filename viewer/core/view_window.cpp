// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "view_window.h"

#include <algorithm>
#include <cmath>

#include "qv/client/plot/screen_span.h"

namespace qvscope {
namespace {

// Zooms and moves the shown window without touching the one passed in: each operation works out a
// new extent and edge, then hands them to FitAcross or FitUp. These two hold the limits, size
// first and then position, since the room left for the edge depends on the size.
constexpr double kCodes = qv::client::plot::kSampleSteps;
// Factors this close to 1 are no zoom: a window zoomed in and out again by
// the same notches comes back to the whole screen.
constexpr double kWholeScreenSlack = 1e-9;

// std::clamp lets NaN through, so positions pass here before they are clamped.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// A window of `width` (a share of the whole) whose left edge is kept in 0 .. 1 - width.
void FitAcross(ViewWindow& window, double width, double left) {
    width = std::clamp(width, 1.0 / kMostHorizontalZoom, 1.0);
    // Snapped to exactly 1 because Zoomed compares without slack.
    if (width > 1.0 - kWholeScreenSlack) width = 1.0;
    window.width = width;
    window.left = std::clamp(Finite(left, 0.0), 0.0, 1.0 - width);
}

void FitUp(ViewWindow& window, double span, double bottom) {
    span = std::clamp(span, kCodes / kMostVerticalZoom, kCodes);
    if (span > kCodes * (1.0 - kWholeScreenSlack)) span = kCodes;
    window.bottom = std::clamp(Finite(bottom, 0.0), 0.0, kCodes - span);
    window.top = window.bottom + span;
    if (span == kCodes) window.top = kCodes;
}

}  // namespace

double ViewWindow::VerticalZoom() const { return kCodes / (top - bottom); }

bool ViewWindow::Zoomed() const { return width < 1.0 || bottom > 0.0 || top < kCodes; }

ViewWindow ZoomedAcross(const ViewWindow& window, double factor, double across) {
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0) || !std::isfinite(factor)) return window;
    ViewWindow zoomed = window;
    const double at = window.left + std::clamp(Finite(across, 0.5), 0.0, 1.0) * window.width;
    // Limited before the edge is worked out, so the point stays put at the zoom limit as well.
    // From the whole width, factor 4 about 0.5 gives width 0.25 and left 0.375.
    const double width = std::clamp(window.width / factor, 1.0 / kMostHorizontalZoom, 1.0);
    FitAcross(zoomed, width, at - (at - window.left) * (width / window.width));
    return zoomed;
}

ViewWindow ZoomedUp(const ViewWindow& window, double factor, double down) {
    if (!(factor > 0.0) || !std::isfinite(factor)) return window;
    ViewWindow zoomed = window;
    const double span = window.top - window.bottom;
    const double at = window.top - std::clamp(Finite(down, 0.5), 0.0, 1.0) * span;
    const double newSpan = std::clamp(span / factor, kCodes / kMostVerticalZoom, kCodes);
    // A window from 100 to 200 zoomed by 2 at down 0.25 keeps code 175 in place: it becomes 137.5
    // to 187.5.
    FitUp(zoomed, newSpan, at - (at - window.bottom) * (newSpan / span));
    return zoomed;
}

ViewWindow Panned(const ViewWindow& window, double across, double down) {
    ViewWindow panned = window;
    FitAcross(panned, window.width, window.left - Finite(across, 0.0) * window.width);
    const double span = window.top - window.bottom;
    // Codes grow upwards, so moving the picture down raises the bottom edge.
    FitUp(panned, span, window.bottom + Finite(down, 0.0) * span);
    return panned;
}

ViewWindow ZoomedToBox(const ViewWindow& window, double across1, double down1, double across2, double down2,
                       double pixelAcross, double pixelDown) {
    ViewWindow zoomed = window;
    // Ordering the corners lets the box be dragged in any direction.
    const double from = std::clamp(Finite(std::min(across1, across2), 0.0), 0.0, 1.0);
    const double to = std::clamp(Finite(std::max(across1, across2), 1.0), 0.0, 1.0);
    if (to - from >= pixelAcross) FitAcross(zoomed, (to - from) * window.width, window.left + from * window.width);
    const double high = std::clamp(Finite(std::min(down1, down2), 0.0), 0.0, 1.0);
    const double low = std::clamp(Finite(std::max(down1, down2), 1.0), 0.0, 1.0);
    const double span = window.top - window.bottom;
    // The lower side sets the bottom edge: in a window from 100 to 200, shares 0.2 to 0.6 down
    // become 140 to 180.
    if (low - high >= pixelDown) FitUp(zoomed, (low - high) * span, window.top - low * span);
    return zoomed;
}

ViewWindow CentredAcross(const ViewWindow& window, double centre) {
    ViewWindow moved = window;
    // Near an edge the middle falls short of `centre`: width 0.5 about 0.9 stops at left 0.5.
    FitAcross(moved, window.width, Finite(centre, 0.5) - window.width / 2);
    return moved;
}

}  // namespace qvscope
