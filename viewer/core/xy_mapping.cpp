// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "xy_mapping.h"

namespace qvscope {

// Turns volts into pixels for XY: across, volts become a code and then divisions from the middle,
// while up is left to ScreenMapping.
double XyMapping::XOfCode(double code) const {
    const double stepsPerDivision = kSampleSteps / kDivisionsY;
    const double divisionsFromMiddle = (code - kSampleSteps / 2) / stepsPerDivision;
    return (0.5 + divisionsFromMiddle / kDivisionsX) * width;
}

// 0 V falls on the zero sample's column, so CH1's position shifts every point alike.
double XyMapping::XOfVolts(double volts) const { return XOfCode(across.ZeroSample() + volts / across.VoltsPerStep()); }

double XyMapping::YOfVolts(double volts) const {
    ScreenMapping vertical;
    vertical.width = width;
    vertical.height = height;
    return vertical.YOfVolts(volts, up);
}

}  // namespace qvscope
