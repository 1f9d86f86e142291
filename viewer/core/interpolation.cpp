// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "interpolation.h"

#include <algorithm>
#include <cmath>

namespace qvscope {
namespace {

// The linear method's longest output, at the fast time bases.
constexpr std::uint32_t kLinearExtension = 39760;
// The software trigger may look up to this far past the window.
constexpr std::uint32_t kSearchMargin = 128;
// Sin(x)/x keeps ten samples of filter margin at each end.
constexpr int kSincMargin = 10;
constexpr int kFastestLinearPinned = 4;

std::uint32_t Truncated(double value) { return value > 0.0 ? static_cast<std::uint32_t>(value) : 0u; }

InterpolationLayout WindowLayout(const CaptureControl& control, double factor, int margin) {
    const double length = control.recordLength;
    const double f = control.triggerPosPercent * 0.01;
    const double wholeWindow = kInterpolationWindow / factor;
    double first = std::trunc((length - wholeWindow) * f);
    if (first < margin) first = margin;
    InterpolationLayout layout;
    layout.sourceAtFirst = first;
    layout.sourceStep = 1.0 / factor;
    layout.count = std::min(kInterpolationWindow, Truncated((length - margin - first) * factor));
    return layout;
}

InterpolationLayout StepLayout(const CaptureControl& control, double factor) {
    const double length = control.recordLength;
    if (length * factor + 1 < kInterpolationWindow) {
        return InterpolationLayout{0, Truncated(std::ceil(length * factor)), 0.0, 1.0 / factor};
    }
    if (std::trunc((length - kInterpolationWindow / factor) * control.triggerPosPercent * 0.01) < 0) return {};
    return WindowLayout(control, factor, 0);
}

InterpolationLayout SincLayout(const CaptureControl& control, double factor) {
    const double length = control.recordLength;
    if (length <= 2 * kSincMargin) return {};
    if (length * factor + 1 < kInterpolationWindow) {
        return InterpolationLayout{0, Truncated((length - 2 * kSincMargin) * factor), double(kSincMargin),
                                   1.0 / factor};
    }
    return WindowLayout(control, factor, kSincMargin);
}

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
    const double firstOut = std::max({1.0, std::ceil(pinnedAt - pinned * factor), pinnedAt - reach});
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

// QVHardDll's frames hold 100 points per division at every time base: it has
// interpolated the fast ones itself. dsoSFGetInsertNum's factors are for
// another instrument's rates and time-base indexes; applied to these frames
// they stretched the record past the interpolation window, so that only a
// part of it (a third of the screen at 5 ns/div with two channels) was shown,
// and sin(x)/x left the window's unwritten end at code 0.
double InterpolationFactor(const CaptureControl&) { return 1.0; }

InterpolationLayout LayoutOf(InterpolationMethod method, const CaptureControl& control, double factor) {
    if (!(factor > 1.0)) return InterpolationLayout{0, control.recordLength, 0.0, 1.0};
    switch (method) {
        case InterpolationMethod::kStep: return StepLayout(control, factor);
        case InterpolationMethod::kLinear: return LinearLayout(control, factor);
        case InterpolationMethod::kSinc: break;
    }
    return SincLayout(control, factor);
}

InterpolationLayout Interpolate(InterpolationMethod method, const CaptureControl& control,
                                const std::vector<std::uint16_t>& codes, std::vector<std::uint16_t>& out,
                                std::vector<double>& sincTable) {
    const double factor = InterpolationFactor(control);
    const InterpolationLayout layout = LayoutOf(method, control, factor);
    if (codes.size() < control.recordLength) return {};
    if (!(factor > 1.0)) {
        out.assign(codes.begin(), codes.begin() + control.recordLength);
        return layout;
    }
    out.assign(std::max(kInterpolationWindow, control.recordLength + kLinearExtension) + kSearchMargin, 0);
    if (method == InterpolationMethod::kSinc) {
        sincTable.assign(static_cast<std::size_t>(std::ceil(factor) - 1) * 21, 0.0);
        dsoSFCalSinSheet(factor, sincTable.data());
    }
    dsoSFProcessInsertData(codes.data(), out.data(), &control, static_cast<std::uint16_t>(method), 0,
                           sincTable.data(), 0);
    return layout;
}

}  // namespace qvscope
