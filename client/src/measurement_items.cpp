// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/measurement_items.h"

#include <cmath>
#include <limits>

namespace qv::client {
namespace {

using enum MeasurementId;

// Describes the measurements and converts a row of library results to physical units. The item
// table and the library row share one index, so the table's order must follow the library's.
// Voltages are scaled by the probe, the standard deviation by the volts per sample step, and
// ratios, times and frequency pass unchanged.
constexpr double kUndetermined = -1.0;

// The standard deviation is left out although its unit is V, because it arrives in sample steps
// and needs another factor.
bool IsVoltage(MeasurementId item) {
    return item == kPeakToPeak || item == kMaximum || item == kMinimum || item == kMiddle || item == kRms;
}

// For these items -1.0 can be a real voltage, so it must not be read as the undetermined mark.
bool MayBeNegative(MeasurementId item) { return item == kMaximum || item == kMinimum || item == kMiddle; }

}  // namespace

const std::array<MeasurementItem, kMeasurementCount>& MeasurementItems() {
    static const std::array<MeasurementItem, kMeasurementCount> items = {{
        {kPeakToPeak, 0, "peak_to_peak", "V", "highest minus lowest sample"},
        {kFrequency, 1, "frequency", "Hz", "cycles per second"},
        {kMaximum, 2, "maximum", "V", "highest sample"},
        {kMinimum, 3, "minimum", "V", "lowest sample"},
        {kPeriod, 4, "period", "s", "time of one cycle"},
        {kRiseTime, 5, "rise_time", "s", "time from 10 % to 90 % of a rising edge"},
        {kFallTime, 6, "fall_time", "s", "time from 90 % to 10 % of a falling edge"},
        {kPositiveDuty, 7, "positive_duty", "", "share of a cycle above the middle level (0..1)"},
        {kNegativeDuty, 8, "negative_duty", "", "share of a cycle below the middle level (0..1)"},
        {kMiddle, 9, "middle", "V", "halfway between maximum and minimum"},
        {kRms, 10, "rms", "V", "root mean square"},
        {kValleyPeakRatio, 11, "valley_peak_ratio", "", "valley over peak after the first crest"},
        {kStandardDeviation, 12, "standard_deviation", "V", "standard deviation of the samples"},
    }};
    return items;
}

MeasurementRow ToPhysical(const double* libraryRow, const ChannelScale& scale) {
    MeasurementRow row{};
    for (int item = 0; item < kMeasurementCount; ++item) {
        const MeasurementId id = MeasurementItems()[item].id;
        const double value = libraryRow[item];
        // Tested before scaling, which would hide the mark. An rms of -1 becomes NaN, while a
        // minimum of -1 with a probe factor of 10 becomes -10 V.
        if (value == kUndetermined && !MayBeNegative(id)) {
            row[item] = std::numeric_limits<double>::quiet_NaN();
        } else if (id == kStandardDeviation) {
            row[item] = value * scale.VoltsPerStep();
        } else if (IsVoltage(id)) {
            row[item] = value * ProbeFactor(scale.probeCode);
        } else {
            row[item] = value;
        }
    }
    return row;
}

}  // namespace qv::client
