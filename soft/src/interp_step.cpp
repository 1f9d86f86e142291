// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "capture.h"
#include "interpolate.h"

namespace qv::soft {

// Stretches a record by x without blending: each output point repeats the source sample at its own
// index divided by x. A record too long for the window is first cut to a span split around the
// trigger by the trigger fraction.
std::uint32_t interpolate_step(const std::uint16_t* src, std::uint16_t* dst, double x, const CaptureControl& ctl) {
    if (!(x > 0.0)) return 0;
    const std::uint32_t len = ctl.recordLength;
    const double l = static_cast<double>(len);
    const double f = trigger_fraction(ctl);
    const double w = static_cast<double>(kWindow);
    std::int64_t first = 0;
    std::int64_t last = static_cast<std::int64_t>(len) - 1;
    // With 1000 samples, x = 125 and f = 0.5, the span is samples 205 to 793, giving 589 * 125 =
    // 73625 points.
    if (!(l * x + 1.0 < w)) {
        first = trunc_i64((l - w / x) * f);
        last = trunc_i64((1.0 - f) * w / x + l * f - 1.0);
    }
    const double count = static_cast<double>(last - first + 1) * x;
    std::uint32_t i = 0;
    for (; static_cast<double>(i) < count && i < kWindow; ++i) {
        const std::int64_t s = first + trunc_i64(static_cast<double>(i) / x);
        if (s < 0 || s >= static_cast<std::int64_t>(len)) break;
        dst[i] = src[s];
    }
    return i;
}

}  // namespace qv::soft
