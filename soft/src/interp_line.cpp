// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <algorithm>

#include "capture.h"
#include "interpolate.h"

namespace qv::soft {

namespace {

struct LinearPlan {
    std::int64_t t;  // source trigger index
    std::int64_t d;  // output length
    std::int64_t c;  // output trigger index
};

LinearPlan plan_linear(const CaptureControl& ctl) {
    const std::int64_t len = ctl.recordLength;
    const std::uint32_t p = ctl.triggerPosPercent;
    LinearPlan plan{};
    plan.t = p == 100 ? len - 1 : trunc_i64(static_cast<double>(static_cast<std::uint64_t>(p) * ctl.recordLength) * 0.01 + 1.0);
    if (plan.t < 40) plan.t = 40;
    if (plan.t > len - 1) plan.t = len - 1;
    if (ctl.timeBase > 4) {
        plan.d = len;
        plan.c = plan.t;
    } else {
        plan.d = len + kLinearExtra;
        plan.c = p == 100 ? plan.d - 1 : trunc_i64(static_cast<double>(plan.d) * 0.01 * static_cast<double>(p));
    }
    return plan;
}

std::uint16_t lerp_point(double j, double s, int g) {
    return static_cast<std::uint16_t>(trunc_i64(j * s + static_cast<double>(g)));
}

// The segments right and left of the trigger, for a record of at least one sample and a
// factor above 0.
void draw_segments(const std::uint16_t* src, std::uint16_t* dst, double x, const CaptureControl& ctl) {
    const std::int64_t len = ctl.recordLength;
    const LinearPlan p = plan_linear(ctl);
    const std::int64_t t = p.t;
    const std::int64_t d = p.d;
    const std::int64_t c = p.c;
    auto at = [&](std::int64_t i) -> int { return src[std::clamp<std::int64_t>(i, 0, len - 1)]; };
    auto put = [&](std::int64_t i, std::uint16_t v) {
        if (i >= 0 && i < d) dst[i] = v;
    };
    // Factors below 1/2 draw one point per segment; once the source is exhausted every later
    // segment repeats the same sample, so that stretch is written in one go (the same points
    // the segment loop would reach, without its length of 1/x per point).
    const bool thin = x < 0.5;

    // Right of the trigger. Segment starts never decrease, so the first one at or past D ends it.
    const std::int64_t rightSegments = trunc_i64(static_cast<double>(d - c) / x + 1.0);
    int g = at(t);
    for (std::int64_t i = 0; i < rightSegments; ++i) {
        const int h = t + i + 1 < len ? at(t + i + 1) : at(len - 1);
        const double s = static_cast<double>(h - g) / x;
        const std::int64_t b = c + trunc_i64(static_cast<double>(i) * x);
        if (b >= d) break;
        for (std::int64_t j = 0; static_cast<double>(j) < x; ++j) {
            if (b + j >= d) break;
            put(b + j, lerp_point(static_cast<double>(j), s, g));
        }
        g = h;
        if (thin && t + i + 1 >= len - 1) {
            const std::int64_t from = c + trunc_i64(static_cast<double>(i + 1) * x);
            const std::int64_t to = std::min(d - 1, c + trunc_i64(static_cast<double>(rightSegments - 1) * x));
            for (std::int64_t k = from; k <= to; ++k) put(k, static_cast<std::uint16_t>(g));
            break;
        }
    }

    // Left of the trigger, drawn from c downwards.
    const std::int64_t leftSegments = trunc_i64(static_cast<double>(c) / x);
    g = at(t);
    for (std::int64_t j = 0; j < leftSegments; ++j) {
        const int l = t > j + 1 ? at(t - 1 - j) : at(0);
        const double s = static_cast<double>(l - g) / x;
        if (trunc_i64(static_cast<double>(j) * x) > c) break;
        for (std::int64_t m = 0; static_cast<double>(m) < x; ++m) {
            const std::int64_t k = trunc_i64(static_cast<double>(j) * x + static_cast<double>(m));
            if (k > c) break;
            put(c - k, lerp_point(static_cast<double>(m), s, g));
        }
        g = l;
        if (thin && j >= t - 1) {
            const std::int64_t nearest = trunc_i64(static_cast<double>(j + 1) * x);
            const std::int64_t farthest =
                std::min(c, trunc_i64(static_cast<double>(leftSegments - 1) * x));
            for (std::int64_t k = nearest; k <= farthest; ++k) put(c - k, static_cast<std::uint16_t>(g));
            break;
        }
    }
}

}  // namespace

std::uint64_t linear_output_length(const CaptureControl& ctl) {
    return static_cast<std::uint64_t>(plan_linear(ctl).d);
}

void interpolate_linear(const std::uint16_t* src, std::uint16_t* dst, double x, const CaptureControl& ctl) {
    const std::int64_t len = ctl.recordLength;
    if (len > 0 && x > 0.0) draw_segments(src, dst, x, ctl);
    // Whatever the segments drew (nothing for a factor <= 0 or NaN, or an empty record).
    if (linear_output_length(ctl) >= 2) dst[0] = dst[1];
}

}  // namespace qv::soft
