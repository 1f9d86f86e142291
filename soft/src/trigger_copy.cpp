// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <vector>

#include "capture.h"
#include "trigger.h"

namespace qv::soft {

// Cuts a stretch of one record length from a longer buffer, moving the trigger to its display
// place. Callers limit the assumed source size to what their buffer really holds.
std::size_t trigger_copy_source_size(const CaptureControl& ctl) {
    return static_cast<std::size_t>(ctl.recordLength) + (kWindow - 1200);
}

void trigger_copy(const std::uint16_t* src, std::size_t srcSize, std::uint16_t* dst, const CaptureControl& ctl,
                  std::int32_t position) {
    const std::int64_t len = ctl.recordLength;
    if (len == 0) return;
    // The cap keeps the trigger inside the window even at 100 percent; it needs the zero-length
    // exit above.
    const std::int64_t pre = std::min(pre_trigger_count(ctl.triggerPosPercent, ctl.recordLength), len - 1);
    // Assembled aside first: src and dst may be the same buffer.
    std::vector<std::uint16_t> window(static_cast<std::size_t>(len), 0);
    const std::int64_t from = static_cast<std::int64_t>(position) - pre;
    const auto size = static_cast<std::int64_t>(srcSize);
    for (std::int64_t k = 0; k < len; ++k) {
        const std::int64_t s = from + k;
        // Source indices only rise, so the remaining points keep their initial 0.
        if (s >= size) break;
        if (s >= 0) window[static_cast<std::size_t>(k)] = src[s];
    }
    std::copy(window.begin(), window.end(), dst);
}

}  // namespace qv::soft
