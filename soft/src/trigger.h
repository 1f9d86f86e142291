// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Software trigger location: the search in interpolated data, the small correction in a
// raw record, and the cut of a display window around a position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVSoftDll.h"

namespace qv::soft {

// Extent N of data interpolated by x (the span the search may read is 0 .. N - 1).
std::int64_t interpolated_extent(std::uint32_t length, double x);

// samples holds `size` samples: the span is also kept below N, and the run of an exact
// crossing is counted up to 100 samples but not at or beyond `size`.
std::int32_t find_trigger(const std::uint16_t* samples, std::size_t size, const CaptureControl& ctl, double x);
std::int32_t find_trigger_shake(const std::uint16_t* record, const CaptureControl& ctl);

// Window of L samples with src[position] at dst[pre]. srcSize bounds every read; points
// without a source sample (before 0 or at/after srcSize) are 0.
void trigger_copy(const std::uint16_t* src, std::size_t srcSize, std::uint16_t* dst, const CaptureControl& ctl,
                  std::int32_t position);

// The source size the exported copy assumes: L + 72528.
std::size_t trigger_copy_source_size(const CaptureControl& ctl);

}  // namespace qv::soft
