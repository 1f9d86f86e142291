// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "measurement_items.h"

#include <cmath>
#include <limits>

namespace qvctl {
namespace {

enum Item {
    kPeakToPeak, kFrequency, kMaximum, kMinimum, kPeriod, kRiseTime, kFallTime,
    kPositiveDuty, kNegativeDuty, kMiddle, kRms, kValleyPeakRatio, kStandardDeviation
};

constexpr double kUndetermined = -1.0;

bool IsVoltage(int item) {
    return item == kPeakToPeak || item == kMaximum || item == kMinimum || item == kMiddle || item == kRms;
}

bool MayBeNegative(int item) { return item == kMaximum || item == kMinimum || item == kMiddle; }

}  // namespace

const std::array<MeasurementItem, kMeasurementCount>& MeasurementItems() {
    static const std::array<MeasurementItem, kMeasurementCount> items = {{
        {"peak_to_peak", "V"}, {"frequency", "Hz"}, {"maximum", "V"}, {"minimum", "V"},
        {"period", "s"}, {"rise_time", "s"}, {"fall_time", "s"}, {"positive_duty", ""},
        {"negative_duty", ""}, {"middle", "V"}, {"rms", "V"}, {"valley_peak_ratio", ""},
        {"standard_deviation", "V"},
    }};
    return items;
}

MeasurementRow ToPhysical(const double* libraryRow, const ChannelScale& scale) {
    MeasurementRow row{};
    for (int item = 0; item < kMeasurementCount; ++item) {
        const double value = libraryRow[item];
        if (value == kUndetermined && !MayBeNegative(item)) {
            row[item] = std::numeric_limits<double>::quiet_NaN();
        } else if (item == kStandardDeviation) {
            row[item] = value * scale.VoltsPerStep();
        } else if (IsVoltage(item)) {
            row[item] = value * ProbeFactor(scale.probeCode);
        } else {
            row[item] = value;
        }
    }
    return row;
}

}  // namespace qvctl
