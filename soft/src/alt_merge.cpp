// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "capture.h"
#include "utilities.h"

namespace qv::soft {

void merge_alternate(std::uint16_t* out, const std::uint16_t* const* records, unsigned recordCount,
                     std::uint32_t count, std::uint16_t triggerPercent) {
    if (count == 0) return;
    // Above 100 % the start would leave the merged record; it is held at 100 %.
    const std::uint32_t p = triggerPercent > 100 ? 100u : triggerPercent;
    const std::uint64_t pre = p == 100 ? count - 1u : static_cast<std::uint64_t>(pre_trigger_count(p, count));
    const std::uint64_t start = (recordCount - 1u) * (p == 100 ? static_cast<std::uint64_t>(count) : pre);
    // out[j] = merged[start + j], merged[r * i + k] = records[k][i]; never materialised.
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t at = start + j;
        out[j] = records[at % recordCount][at / recordCount];
    }
}

}  // namespace qv::soft
