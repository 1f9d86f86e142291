// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The viewer's interpolation through the processing library, where a frame
// holds fewer points than the screen's 100 per division: QVHardDll
// interpolates a fast frame itself (sin(x)/x), except when the trigger's
// channel is off, and then leaves it as the ADC sampled it. Such a record is
// stretched by the factor that gives 100 points per division, with the
// method the user picks, and this says which record position each
// interpolated point stands for, so that the points keep their true times.
#pragma once

#include <QVSoftDll.h>

#include <cstdint>
#include <vector>

namespace qvscope {

enum class InterpolationMethod { kStep = QV_SF_METHOD_STEP, kLinear = QV_SF_METHOD_LINEAR, kSinc = QV_SF_METHOD_SINC };

// The screen's points per division, the point spacing of every frame the
// hardware library interpolates.
inline constexpr double kPointsPerDivision = 100.0;
inline constexpr std::uint32_t kInterpolationWindow = 73728;

// Output points first .. first + count - 1 hold the record at positions
// sourceAtFirst + (i - first) * sourceStep.
struct InterpolationLayout {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    double sourceAtFirst = 0.0;
    double sourceStep = 1.0;
};

CaptureControl ControlFor(std::uint32_t recordLength, int timeIndex, std::uint16_t channelMask, int triggerChannel,
                          int triggerPercent, int triggerLevel, bool fallingSlope);

// The factor that takes a record whose points are `recordInterval` apart to
// the screen's 100 points per division: 1 (none) when it has them already.
double InterpolationFactor(double recordInterval, double secondsPerDivision);

InterpolationLayout LayoutOf(InterpolationMethod method, const CaptureControl& control, double factor);

// Interpolates `codes` (recordLength sample codes) by `factor` into `out`,
// which is resized to hold every point the library may write; returns the
// layout of the points that carry the record. A factor of 1 or less copies
// the record.
InterpolationLayout Interpolate(InterpolationMethod method, const CaptureControl& control, double factor,
                                const std::vector<std::uint16_t>& codes, std::vector<std::uint16_t>& out,
                                std::vector<double>& sincTable);

}  // namespace qvscope
