// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where values land on the 10 x 8 division screen: time across, each
// channel's volts up, and back again for dragged markers and cursors. The
// screen shows the library's 0..255 sample scale from bottom to top, 32 steps
// per division, so a channel's picture follows its volts/div and position.
// Zoomed, the screen shows the window's part of that (view_window.h): the
// times and codes at its edges are the window's, the settings the instrument's.
#pragma once

#include "qv/client/plot/screen_span.h"
#include "qv/client/scope_scales.h"
#include "view_window.h"

namespace qvscope {

inline constexpr int kDivisionsX = qv::client::plot::kDivisionsX;
inline constexpr int kDivisionsY = qv::client::plot::kDivisionsY;
inline constexpr double kSampleSteps = qv::client::plot::kSampleSteps;

struct ScreenMapping {
    double width = 1.0;   // pixels
    double height = 1.0;  // pixels
    double secondsPerDiv = 1e-3;
    double triggerFraction = 0.5;  // where time 0 sits across the instrument's screen
    ViewWindow window;              // the part of it shown

    // The instrument's screen, of which the window shows a part.
    double WholeLeftTime() const { return -triggerFraction * kDivisionsX * secondsPerDiv; }
    double WholeSpan() const { return kDivisionsX * secondsPerDiv; }
    // What is shown: its time/div is the instrument's over the zoom.
    double ShownSecondsPerDiv() const { return secondsPerDiv * window.width; }
    double LeftTime() const { return WholeLeftTime() + window.left * WholeSpan(); }
    double RightTime() const { return LeftTime() + kDivisionsX * ShownSecondsPerDiv(); }
    double XOfTime(double seconds) const;
    double TimeOfX(double x) const;

    // Sample-scale code (0 bottom .. 255 top) and pixel row.
    double YOfCode(double code) const;
    double CodeOfY(double y) const;

    double YOfVolts(double volts, const qv::client::ChannelScale& scale) const;
    double VoltsOfY(double y, const qv::client::ChannelScale& scale) const;
};

// What a dragged marker asks the instrument for, clamped to what it takes:
// a channel position (0 V at code 255 - position), a trigger level (the
// trigger at code 255 - level) and a horizontal position in hundredths (of
// the instrument's screen, which a zoomed screen shows a part of).
int PositionForY(const ScreenMapping& screen, double y);
int TriggerLevelForY(const ScreenMapping& screen, double y);
int HorizontalPositionForX(const ScreenMapping& screen, double x);

}  // namespace qvscope
