// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "one_two_five.h"

#include <cmath>
#include <initializer_list>

namespace qvscope {

// Tries 1, 2 and 5 times the power of ten at or below the value and takes the first that reaches
// it: 30 gives 50, 60 falls through to 100.
double OneTwoFiveAtOrAbove(double value, double slack) {
    if (!(value > 0.0)) return 1.0;
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    const double least = value * (1.0 - slack);
    for (const double mantissa : {1.0, 2.0, 5.0}) {
        if (mantissa * decade >= least) return mantissa * decade;
    }
    return 10.0 * decade;
}

}  // namespace qvscope
