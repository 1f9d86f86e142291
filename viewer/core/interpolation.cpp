// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "interpolation.h"

#include <algorithm>
#include <cmath>

namespace qvscope {
namespace {

// The linear method's longest output, at the fast time bases.
constexpr std::uint32_t kLinearExtension = 39760;
// Sin(x)/x keeps ten samples of filter margin at each end.
constexpr int kSincMargin = 10;
// Time base indexes 0 to 4 get the extended linear output, with the trigger at its percentage of
// that output; from 5 on the output is as long as the record.
constexpr int kFastestLinearPinned = 4;

// Negative values and NaN become 0, because converting them to an unsigned type is undefined.
std::uint32_t Truncated(double value) { return value > 0.0 ? static_cast<std::uint32_t>(value) : 0u; }

// The record's source samples first .. last stretched into the window
// around the trigger's fraction f, moved right to keep `margin` samples
// before it. Step holds the last sample for a whole gap; sin(x)/x ends on it.
InterpolationLayout WindowLayout(const CaptureControl& control, double factor, int margin, bool holdsLast) {
    const double length = control.recordLength;
    const double f = control.triggerPosPercent * 0.01;
    const double wholeWindow = kInterpolationWindow / factor;
    const double firstAsPlaced = std::trunc((length - wholeWindow) * f);
    const double lastAsPlaced = std::trunc((1 - f) * wholeWindow + length * f - 1);
    const double first = std::max(firstAsPlaced, double(margin));
    const double last = std::min(lastAsPlaced + (first - firstAsPlaced), length - 1 - margin);
    if (last < first) return {};
    InterpolationLayout layout;
    layout.sourceAtFirst = first;
    layout.sourceStep = 1.0 / factor;
    const double points = holdsLast ? (last - first + 1) * factor : (last - first) * factor + 1;
    layout.count = std::min(kInterpolationWindow, Truncated(points));
    return layout;
}

InterpolationLayout StepLayout(const CaptureControl& control, double factor) {
    const double length = control.recordLength;
    if (length * factor + 1 < kInterpolationWindow) {
        return InterpolationLayout{0, Truncated(std::ceil(length * factor)), 0.0, 1.0 / factor};
    }
    if (std::trunc((length - kInterpolationWindow / factor) * control.triggerPosPercent * 0.01) < 0) return {};
    return WindowLayout(control, factor, 0, true);
}

InterpolationLayout SincLayout(const CaptureControl& control, double factor) {
    const double length = control.recordLength;
    if (length <= 2 * kSincMargin) return {};
    if (length * factor + 1 < kInterpolationWindow) {
        return InterpolationLayout{0, Truncated((length - 2 * kSincMargin) * factor), double(kSincMargin),
                                   1.0 / factor};
    }
    return WindowLayout(control, factor, kSincMargin, false);
}

// One record sample is pinned to one output point, and the others spread from there by the factor.
// For 1000 samples, 50 percent, time base 10 and factor 4, sample 501 sits at point 501, reach is
// 499, and points 2 to 999 carry the record from position 376.25.
InterpolationLayout LinearLayout(const CaptureControl& control, double factor) {
    const std::uint32_t length = control.recordLength;
    if (length == 0) return {};
    const std::uint32_t percent = control.triggerPosPercent;
    const std::uint32_t points = control.timeBase > kFastestLinearPinned ? length : length + kLinearExtension;
    double pinned = percent == 100 ? length - 1.0 : std::trunc(percent * length * 0.01 + 1);
    pinned = std::clamp(pinned, 40.0, length - 1.0);
    // The slower time bases keep the trigger sample where it is in the record.
    const double pinnedAt = control.timeBase > kFastestLinearPinned ? pinned
                            : percent == 100                        ? points - 1.0
                                                                    : std::trunc(points * 0.01 * percent);
    // Left of the pinned point the library draws trunc(pinnedAt / x) segments;
    // point 0 is a copy of point 1, not the record's.
    const double leftSegments = std::trunc(pinnedAt / factor);
    const double reach =
        leftSegments > 0 ? std::min(pinnedAt, std::trunc((leftSegments - 1) * factor + std::ceil(factor) - 1)) : 0.0;
    // The latest of three limits wins: point 1, the point where record position 0 falls, and the
    // leftmost point that is drawn.
    const double firstOut = std::max({1.0, std::ceil(pinnedAt - pinned * factor), pinnedAt - reach});
    // Ends after the point where the last sample falls, or at the end of the output if that comes
    // first.
    const double endOut = std::min(double(points), std::floor(pinnedAt + (length - 1.0 - pinned) * factor) + 1);
    if (endOut <= firstOut) return {};
    InterpolationLayout layout;
    layout.first = static_cast<std::uint32_t>(firstOut);
    layout.count = static_cast<std::uint32_t>(endOut - firstOut);
    layout.sourceStep = 1.0 / factor;
    layout.sourceAtFirst = pinned + (firstOut - pinnedAt) / factor;
    return layout;
}

}  // namespace

CaptureControl ControlFor(std::uint32_t recordLength, int timeIndex, std::uint16_t channelMask, int triggerChannel,
                          int triggerPercent, int triggerLevel, bool fallingSlope) {
    CaptureControl control{};
    control.channelMask = channelMask;
    control.timeBase = static_cast<std::uint16_t>(std::max(timeIndex, 0));
    control.triggerSource = static_cast<std::uint16_t>(triggerChannel == 2 ? 1 : 0);
    control.triggerPosPercent = static_cast<std::uint16_t>(std::clamp(triggerPercent, 0, 100));
    control.triggerLevel = static_cast<std::uint16_t>(std::clamp(triggerLevel, 0, 255));
    control.triggerSlope = fallingSlope ? QV_SF_SLOPE_FALLING : QV_SF_SLOPE_RISING;
    control.recordLength = recordLength;
    return control;
}

// Not dsoSFGetInsertNum: its factors are for another instrument's rates and
// time-base indexes. Applied to QVHardDll's frames, which hold 100 points
// per division already, they stretched the record past the interpolation
// window, so that a third of the screen was drawn at 5 ns/div.
double InterpolationFactor(double recordInterval, double secondsPerDivision) {
    const double factor = recordInterval / (secondsPerDivision / kPointsPerDivision);
    // Rounding of the two rates must not turn a record at 100 points per division into a stretched one.
    return std::isfinite(factor) && factor > 1.0 + 1e-9 ? factor : 1.0;
}

InterpolationLayout LayoutOf(InterpolationMethod method, const CaptureControl& control, double factor) {
    // Interpolate uses the same test to copy the record unchanged; the two must agree, or the
    // layout would not describe the output.
    if (!(factor > 1.0)) return InterpolationLayout{0, control.recordLength, 0.0, 1.0};
    switch (method) {
        case InterpolationMethod::kStep: return StepLayout(control, factor);
        case InterpolationMethod::kLinear: return LinearLayout(control, factor);
        case InterpolationMethod::kSinc: break;
    }
    return SincLayout(control, factor);
}

InterpolationLayout Interpolate(InterpolationMethod method, const CaptureControl& control, double factor,
                                const std::vector<std::uint16_t>& codes, std::vector<std::uint16_t>& out,
                                std::vector<double>& sincTable) {
    const InterpolationLayout layout = LayoutOf(method, control, factor);
    if (codes.size() < control.recordLength) return {};
    if (!(factor > 1.0)) {
        out.assign(codes.begin(), codes.begin() + control.recordLength);
        return layout;
    }
    out.assign(std::max(kInterpolationWindow, control.recordLength + kLinearExtension), 0);
    switch (method) {
        case InterpolationMethod::kStep: dsoSFInsertDataStep(codes.data(), out.data(), factor, &control); break;
        case InterpolationMethod::kLinear: dsoSFInsertDataLine(codes.data(), out.data(), factor, &control); break;
        case InterpolationMethod::kSinc:
            sincTable.assign(static_cast<std::size_t>(std::ceil(factor) - 1) * 21, 0.0);
            dsoSFCalSinSheet(factor, sincTable.data());
            dsoSFInsertDataSin(codes.data(), out.data(), &control, factor, sincTable.data());
            break;
    }
    return layout;
}

}  // namespace qvscope
