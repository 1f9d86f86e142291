// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The thirteen automatic measurements, in the order of the library's result
// table, and their conversion into physical values.
#pragma once

#include <QVHardDll.h>

#include <array>
#include <string_view>

#include "qv/client/scope_scales.h"

namespace qv::client {

inline constexpr int kMeasurementCount = QV_MEASUREMENT_ITEMS;

// The items by their bit in the library's item mask, which is also their
// place in its result table.
enum class MeasurementId {
    kPeakToPeak, kFrequency, kMaximum, kMinimum, kPeriod, kRiseTime, kFallTime,
    kPositiveDuty, kNegativeDuty, kMiddle, kRms, kValleyPeakRatio, kStandardDeviation
};

struct MeasurementItem {
    MeasurementId id;
    int bit;                      // in the item mask, and the item's column in the table
    std::string_view key;         // snake_case, used as a key in csv and json
    std::string_view unit;        // of the physical value; "" for ratios
    std::string_view definition;  // what is measured, in English
};

const std::array<MeasurementItem, kMeasurementCount>& MeasurementItems();

// All items in a channel's measurement mask.
inline constexpr unsigned kAllMeasurementsMask = (1u << kMeasurementCount) - 1;

using MeasurementRow = std::array<double, kMeasurementCount>;

// One channel's row of the library's table in physical values: voltages
// scaled by the probe, the standard deviation (sample steps) turned into
// volts, and the library's "cannot be determined" (-1) as NaN for the items
// that are never negative (a minimum of -1 V is a real reading).
MeasurementRow ToPhysical(const double* libraryRow, const ChannelScale& scale);

}  // namespace qv::client
