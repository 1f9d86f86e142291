// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "screen_mapping.h"

#include <algorithm>
#include <cmath>

namespace qvscope {
namespace {

// Clamping before rounding keeps the result within int. NaN and either infinity give `low`, since
// clamping cannot mend a NaN.
int ClampedRound(double value, int low, int high) {
    if (!std::isfinite(value)) return low;
    return static_cast<int>(std::lround(std::clamp(value, static_cast<double>(low), static_cast<double>(high))));
}

}  // namespace

// Unzoomed at 1 ms per division with the trigger at 0.5, the left edge is -5 ms, so time 0 lands
// at 5 / 10 of the width.
double ScreenMapping::XOfTime(double seconds) const {
    return (seconds - LeftTime()) / (kDivisionsX * ShownSecondsPerDiv()) * width;
}

double ScreenMapping::TimeOfX(double x) const { return LeftTime() + x / width * kDivisionsX * ShownSecondsPerDiv(); }

// Pixel rows count downwards, so the window's top code is row 0; top and bottom must differ.
double ScreenMapping::YOfCode(double code) const {
    return (window.top - code) / (window.top - window.bottom) * height;
}

double ScreenMapping::CodeOfY(double y) const { return window.top - y / height * (window.top - window.bottom); }

double ScreenMapping::YOfVolts(double volts, const qv::client::ChannelScale& scale) const {
    return YOfCode(scale.ZeroSample() + volts / scale.VoltsPerStep());
}

double ScreenMapping::VoltsOfY(double y, const qv::client::ChannelScale& scale) const {
    return (CodeOfY(y) - scale.ZeroSample()) * scale.VoltsPerStep();
}

// Position runs against the code: a marker dropped at code 155 asks for 100, and one above the top
// of the scale stops at 0.
int PositionForY(const ScreenMapping& screen, double y) {
    return ClampedRound(kSampleSteps - screen.CodeOfY(y), 0, 255);
}

int TriggerLevelForY(const ScreenMapping& screen, double y) {
    return ClampedRound(kSampleSteps - screen.CodeOfY(y), 0, 255);
}

// Goes back through the zoom first: with window.left 0.25 and window.width 0.5, the middle of the
// screen is 0.25 + 0.25, which gives 50.
int HorizontalPositionForX(const ScreenMapping& screen, double x) {
    return ClampedRound((screen.window.left + x / screen.width * screen.window.width) * 100.0, 0, 100);
}

}  // namespace qvscope
