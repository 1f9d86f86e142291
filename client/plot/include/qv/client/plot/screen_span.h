// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's screen: 10 divisions of time across, 8 of the sample
// scale up. The library's samples run from 0 to 255 and those 255 steps span
// the 8 divisions, code 0 on the bottom edge and 255 on the top one; a
// channel's 0 V sits at code 255 - position.
#pragma once

namespace qv::client::plot {

inline constexpr int kDivisionsX = 10;
inline constexpr int kDivisionsY = 8;
inline constexpr double kSampleSteps = 255.0;

// How a channel's volts become sample codes: the code of 0 V and the volts of
// one code step.
struct TraceScale {
    double zeroCode = 128.0;
    double voltsPerStep = 1.0;

    double CodeOfVolts(double volts) const { return zeroCode + volts / voltsPerStep; }
};

// The 10 x 8 divisions on a paint device: the screen's rectangle in pixels
// and the time its left edge shows.
struct PlotScreen {
    double left = 0.0;
    double top = 0.0;
    double width = 1.0;
    double height = 1.0;
    double leftTime = 0.0;  // seconds from the trigger
    double secondsPerDiv = 1e-3;

    double PixelsPerSecond() const { return width / (kDivisionsX * secondsPerDiv); }
    double XOfTime(double seconds) const { return left + (seconds - leftTime) * PixelsPerSecond(); }
    double YOfCode(double code) const { return top + (kSampleSteps - code) / kSampleSteps * height; }
    double YOfVolts(double volts, const TraceScale& scale) const { return YOfCode(scale.CodeOfVolts(volts)); }
};

}  // namespace qv::client::plot
