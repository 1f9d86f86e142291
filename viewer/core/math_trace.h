// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The math trace, CH1 op CH2, in its own unit and at its own scale. Sums and
// differences of channels with the same volts per step are the library's
// (dsoSFMathOperate on the steps from 0 V is exact there); every other case
// is computed here in volts, since the library's product (a * b * 0.1 in
// steps) and quotient (an integer) lose the values.
#pragma once

#include <QVSoftDll.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "qv/client/scope_scales.h"

namespace qvscope {

enum class MathOperation {
    kNone = -1,
    kAdd = QV_SF_MATH_ADD,
    kSubtract = QV_SF_MATH_SUBTRACT,
    kMultiply = QV_SF_MATH_MULTIPLY,
    kDivide = QV_SF_MATH_DIVIDE,
};

enum class MathUnit { kVolts, kVoltsSquared, kVoltsPerVolt };

struct MathScale {
    double perDivision = 1.0;  // in `unit`, a 1-2-5 step
    MathUnit unit = MathUnit::kVolts;

    bool operator==(const MathScale&) const = default;
};

MathUnit UnitOf(MathOperation operation);
// "V", "V²" (UTF-8) or "V/V".
std::string_view UnitSymbol(MathUnit unit);

// One value per sample pair, in the operation's unit. A quotient by a sample
// at 0 V holds the value before it (0 at the first), so the trace stays finite.
std::vector<float> MathValues(MathOperation operation, const std::vector<std::int16_t>& a,
                              const qv::client::ChannelScale& scaleA, const std::vector<std::int16_t>& b,
                              const qv::client::ChannelScale& scaleB);

// The smallest 1-2-5 step per division that keeps every value within the
// screen's four divisions either side of the middle; 1 for no values or all 0.
double MathPerDivision(const std::vector<float>& values);

}  // namespace qvscope
