// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Which items a device measures, and the results of its last frame as the
// exports hand them out.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

// Replaces the item mask of channel 0 or 1; gives the mask it replaced.
Outcome<std::uint32_t> SelectMeasureItems(Device& device, std::int16_t channel, std::uint32_t mask);
// The value recorded for `item` (a mask bit) of channel 0 or 1 in the last
// frame; 0.0 when the item is not selected or has no record.
double MeasureResult(const Device& device, std::uint16_t channel, std::uint32_t item);
// Both result rows, channel 1's 13 values then channel 2's, into `table`.
void CopyMeasureRows(const Device& device, double* table);

}  // namespace qv::hard
