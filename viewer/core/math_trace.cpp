// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "math_trace.h"

#include <algorithm>
#include <cmath>

#include "one_two_five.h"
#include "screen_mapping.h"

namespace qvscope {
namespace {

// Relative slack for a peak that lands exactly on a step (4 V² at 1 V²/div).
constexpr double kStepSlack = 1e-9;

// Turns sample codes into signed steps from the channel's 0 V level: with a zero sample of 128,
// code 153 becomes 25. The zero is cut to a whole step, and count must not exceed the number of
// samples.
std::vector<std::int16_t> StepsFromZero(const std::vector<std::int16_t>& samples, const qv::client::ChannelScale& scale,
                                        std::size_t count) {
    std::vector<std::int16_t> steps(count);
    const int zero = static_cast<int>(scale.ZeroSample());
    for (std::size_t i = 0; i < count; ++i) steps[i] = static_cast<std::int16_t>(samples[i] - zero);
    return steps;
}

// The library's sum or difference: exact when both channels' steps are worth the same volts.
std::vector<float> LibrarySumOrDifference(MathOperation operation, const std::vector<std::int16_t>& a,
                                          const qv::client::ChannelScale& scaleA, const std::vector<std::int16_t>& b,
                                          const qv::client::ChannelScale& scaleB, std::size_t count) {
    // The zeros come off before the library adds, since each code carries its own channel's
    // offset: 153 + 153 would give 306, where 25 + 25 gives the 50 steps meant.
    const std::vector<std::int16_t> stepsA = StepsFromZero(a, scaleA, count);
    const std::vector<std::int16_t> stepsB = StepsFromZero(b, scaleB, count);
    std::vector<std::int16_t> result(count);
    // Any answer but 1 counts as a failure and leaves the trace without values.
    if (dsoSFMathOperate(static_cast<std::uint16_t>(operation), stepsA.data(), stepsB.data(), result.data(),
                         static_cast<std::uint32_t>(count)) != 1) {
        return {};
    }
    std::vector<float> values(count);
    // Channel A's scale serves for both, because MathValues comes here only when the two are
    // equal: 50 steps of 0.04 V make 2 V.
    const double voltsPerStep = scaleA.VoltsPerStep();
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(result[i] * voltsPerStep);
    return values;
}

// Works on one pair of volts. `before` is the previous result, read only by a division by zero.
double Combine(MathOperation operation, double x, double y, double before) {
    switch (operation) {
        case MathOperation::kAdd: return x + y;
        case MathOperation::kSubtract: return x - y;
        case MathOperation::kMultiply: return x * y;
        case MathOperation::kDivide: return y == 0.0 ? before : x / y;
        case MathOperation::kNone: break;
    }
    // Reached for kNone, which MathValues has already answered with an empty trace.
    return 0.0;
}

}  // namespace

// Sums and differences stay in volts, and kNone falls in with them.
MathUnit UnitOf(MathOperation operation) {
    switch (operation) {
        case MathOperation::kMultiply: return MathUnit::kVoltsSquared;
        case MathOperation::kDivide: return MathUnit::kVoltsPerVolt;
        default: return MathUnit::kVolts;
    }
}

std::string_view UnitSymbol(MathUnit unit) {
    switch (unit) {
        case MathUnit::kVoltsSquared: return "V\xC2\xB2";
        case MathUnit::kVoltsPerVolt: return "V/V";
        case MathUnit::kVolts: break;
    }
    return "V";
}

std::vector<float> MathValues(MathOperation operation, const std::vector<std::int16_t>& a,
                              const qv::client::ChannelScale& scaleA, const std::vector<std::int16_t>& b,
                              const qv::client::ChannelScale& scaleB) {
    // Pairs end with the shorter record, so neither channel is read past its end.
    const std::size_t count = std::min(a.size(), b.size());
    if (operation == MathOperation::kNone) return {};
    // The comparison is exact on purpose of the shared step value: scales that differ at all take
    // the path in volts below.
    if ((operation == MathOperation::kAdd || operation == MathOperation::kSubtract) &&
        scaleA.VoltsPerStep() == scaleB.VoltsPerStep()) {
        return LibrarySumOrDifference(operation, a, scaleA, b, scaleB, count);
    }
    std::vector<float> values(count);
    // Carries the last result from pair to pair: 1, 2, 3 V divided by 0.5, 0, 1 V gives 2, 2, 3,
    // the middle value being held.
    double before = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        before = Combine(operation, qv::client::SampleToVolts(a[i], scaleA), qv::client::SampleToVolts(b[i], scaleB),
                         before);
        values[i] = static_cast<float>(before);
    }
    return values;
}

double MathPerDivision(const std::vector<float>& values) {
    double peak = 0.0;
    for (float v : values) {
        // An infinity would leave no usable step, so values that are not finite have no say in the
        // scale.
        if (std::isfinite(v)) peak = std::max(peak, std::abs(double(v)));
    }
    if (!(peak > 0.0)) return 1.0;
    // Half the screen has to hold the peak: over four divisions a peak of 4 needs exactly 1 per
    // division, and a peak of 5 needs 1.25, which goes up to 2.
    return OneTwoFiveAtOrAbove(peak / (kDivisionsY / 2.0), kStepSlack);
}

}  // namespace qvscope
