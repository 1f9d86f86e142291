// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/measurement_results.h"

#include <cstring>

#include "scope/measurements.h"
#include "transport/reason_line.h"

namespace qv::hard {

Outcome<std::uint32_t> SelectMeasureItems(Device& device, std::int16_t channel, std::uint32_t mask) {
    if (channel < 0 || channel >= kMeasureChannels) {
        return Failed(RefuseArgument(device.index(), "channel %d refused: 0 is CH1, 1 is CH2", static_cast<int>(channel)));
    }
    std::uint32_t& current = device.measureItemMask[channel];
    const std::uint32_t previous = current;
    // Replaces the mask alone; the rows and records of the last frame stay as they are.
    current = mask;
    return previous;
}

double MeasureResult(const Device& device, std::uint16_t channel, std::uint32_t item) {
    // The mask test passes when a single bit overlaps, but the record search compares the whole
    // value, so an item with several bits set yields 0.0.
    if (channel >= kMeasureChannels || (item & device.measureItemMask[channel]) == 0 || !device.measureRecords) {
        return 0.0;
    }
    double value = 0.0;
    return FindMeasureRecord(device.measureRecords.get(), channel, item, &value) ? value : 0.0;
}

void CopyMeasureRows(const Device& device, double* table) {
    if (table == nullptr) return;
    // The table must have room for all 26 doubles, as no size is passed in.
    std::memcpy(table, device.measureRows, sizeof device.measureRows);
}

}  // namespace qv::hard
