// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/division_scales.h"

#include "qv/common/power_of_ten.h"

namespace qv::hard {

double PowerOfTen(int e) { return qv::common::power_of_ten(e); }

double NanosecondsPerDivision(std::uint8_t timeDiv) {
    // The offset of 2 starts the scale at 5: index 0 gives k = 2, hence 10^0 x 5 ns.
    const int k = timeDiv + 2;
    return PowerOfTen(k / 3) * ScaleMantissa(k);
}

double MillivoltsPerDivision(std::uint8_t volt) {
    return PowerOfTen(volt / 3 + 1) * ScaleMantissa(volt);
}

}  // namespace qv::hard
