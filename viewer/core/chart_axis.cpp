// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "chart_axis.h"

#include <algorithm>
#include <cmath>

#include "one_two_five.h"

namespace qvscope {

double TickStep(double span, int maxTicks) {
    // A maxTicks of 0 or less counts as 1, which keeps the division defined.
    return OneTwoFiveAtOrAbove(span / std::max(maxTicks, 1));
}

std::vector<double> Ticks(const AxisRange& range, int maxTicks) {
    std::vector<double> ticks;
    const double span = range.high - range.low;
    // Written as a negation so that a NaN span is turned away along with an empty or reversed one.
    if (!(span > 0.0) || !std::isfinite(span)) return ticks;
    const double step = TickStep(span, maxTicks);
    // Each tick is multiplied out from n, so rounding errors do not add up along the axis. From
    // 0.3 to 2.1 in steps of 0.5, n runs from 1 to 4.
    for (double n = std::ceil(range.low / step); n * step <= range.high; n += 1.0) ticks.push_back(n * step);
    return ticks;
}

AxisRange Padded(const AxisRange& range, double share) {
    const double span = range.high - range.low;
    if (span > 0.0) return AxisRange{range.low - span * share, range.high + span * share};
    const double half = range.low == 0.0 ? 1.0 : std::abs(range.low) * 0.01;
    return AxisRange{range.low - half, range.high + half};
}

}  // namespace qvscope
