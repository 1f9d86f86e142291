// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The ticks of a chart's axis: steps of 1, 2 or 5 times a power of ten, so
// that at most `maxTicks` fall within the range shown.
#pragma once

#include <vector>

namespace qvscope {

struct AxisRange {
    double low = 0.0;
    double high = 1.0;
};

// The smallest step of the 1-2-5 series that puts at most `maxTicks` ticks
// in `span` (> 0).
double TickStep(double span, int maxTicks);
// The ticks within `range`, multiples of TickStep.
std::vector<double> Ticks(const AxisRange& range, int maxTicks);
// `range` widened by `share` of its span each way; a range of no span is
// widened to one around its value, so a steady reading still has an axis.
AxisRange Padded(const AxisRange& range, double share);

}  // namespace qvscope
