// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The 1-2-5 series a bench scope's scales and a chart's ticks step through:
// 1, 2 and 5 times each power of ten.
#pragma once

namespace qvscope {

// The smallest step of the series at or above `value`, or at or above
// `value` less the share `slack` of it, so that a value a rounding above a
// step still takes that step. 1 for a `value` not above 0 (or NaN).
double OneTwoFiveAtOrAbove(double value, double slack = 0.0);

}  // namespace qvscope
