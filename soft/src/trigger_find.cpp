// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "capture.h"
#include "qv/common/edge_search.h"
#include "trigger.h"

namespace qv::soft {

namespace {

// The edge search of both functions, or {0, false} when the slope turns it off.
common::EdgeHit search(const std::uint16_t* samples, std::size_t size, std::int64_t first, std::int64_t last,
                       const CaptureControl& ctl) {
    if (ctl.triggerSlope != 0 && ctl.triggerSlope != 1) return {};
    const auto target = static_cast<std::uint16_t>(255 - ctl.triggerLevel);
    const auto slope = ctl.triggerSlope == 0 ? common::EdgeSlope::Rising : common::EdgeSlope::Falling;
    return common::find_edge<std::uint16_t>(samples, size, first, last, target, slope);
}

}  // namespace

std::int64_t interpolated_extent(std::uint32_t length, double x) {
    const double l = static_cast<double>(length);
    if (l * x + 1.0 < static_cast<double>(kWindow)) return trunc_i64((l - 21.0) * x);
    return trunc_i64(static_cast<double>(kWindow) - x);
}

std::int32_t find_trigger(const std::uint16_t* samples, std::size_t size, const CaptureControl& ctl, double x) {
    const std::uint32_t len = ctl.recordLength;
    const double l = static_cast<double>(len);
    const double f = trigger_fraction(ctl);
    const std::int64_t n = interpolated_extent(len, x);
    const double h = l * f;
    const std::int64_t first = trunc_i64(h) + 1;
    // A factor far outside the table saturates N; the positions derived from it saturate
    // with it rather than overflow.
    std::int64_t last = sub_sat(n, trunc_i64((1.0 - f) * l + 2.0));
    // Only a percentage above 100 takes the span past the interpolated data.
    if (last > sub_sat(n, 1)) last = sub_sat(n, 1);
    const common::EdgeHit e = search(samples, size, first, last, ctl);
    const std::int64_t trigger = e.index != 0 ? e.index : trunc_i64(static_cast<double>(n) * f + 1.0);
    std::int64_t t = sub_sat(trigger, trunc_i64(h + 0.5));
    // t + L taken as an unsigned 32-bit number: modular arithmetic, whatever t is.
    const auto end = static_cast<std::uint32_t>(static_cast<std::uint64_t>(t) + len);
    if (static_cast<std::int64_t>(end) >= n) t = sub_sat(n, static_cast<std::int64_t>(len) + 1);
    return static_cast<std::int32_t>(t);
}

std::int32_t find_trigger_shake(const std::uint16_t* record, const CaptureControl& ctl) {
    const std::int64_t len = ctl.recordLength;
    const double h = static_cast<double>(len) * trigger_fraction(ctl);
    const std::int64_t c = trunc_i64(h);
    const std::int64_t first = c <= 16 ? 1 : c - 15;
    const std::int64_t last = c + 16 >= len - 1 ? len - 2 : c + 15;
    const common::EdgeHit e = search(record, static_cast<std::size_t>(len), first, last, ctl);
    const std::int64_t trigger = e.index != 0 ? e.index : trunc_i64(h + 1.0);
    return static_cast<std::int32_t>(trigger - trunc_i64(h + 0.5));
}

}  // namespace qv::soft
