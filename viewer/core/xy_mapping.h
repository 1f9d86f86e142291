// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where a pair of samples lands on the screen in XY: CH1 across, CH2 up, each
// by its own volts/div and position. Across, the sample scale is laid out as
// it is up (the same steps per division, its middle in the middle), so that
// CH1's position moves the picture sideways as CH2's moves it up and down,
// and a circle of equal volts/div stays round.
#pragma once

#include "qv/client/scope_scales.h"
#include "screen_mapping.h"

namespace qvscope {

struct XyMapping {
    double width = 1.0;   // pixels
    double height = 1.0;  // pixels
    qv::client::ChannelScale across;  // CH1's
    qv::client::ChannelScale up;      // CH2's

    // Sample-scale code (0 .. 255: a division left of the left edge's middle
    // .. past the right one's) and pixel column.
    double XOfCode(double code) const;
    double XOfVolts(double volts) const;  // CH1's volts
    double YOfVolts(double volts) const;  // CH2's volts
};

}  // namespace qvscope
