// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reading the settings record and converting reals the way every function here does.
#pragma once

#include <cstdint>
#include <limits>

#include "QVSoftDll.h"

namespace qv::soft {

inline constexpr std::uint32_t kWindow = 73728;        // interpolation window, 72 * 1024
inline constexpr std::uint32_t kLinearExtra = 39760;   // extra points of the linear method's long output

// Truncation toward zero that never has undefined behaviour: NaN gives 0 and values
// beyond the 64-bit range saturate. Every in-range value truncates exactly as a cast.
inline std::int64_t trunc_i64(double v) {
    if (v != v) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Truncation toward zero into 32 bits, the width the settings' integer quantities have:
// NaN gives 0 and values beyond the range saturate to its nearest end.
inline std::int32_t trunc_i32(double v) {
    if (v != v) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Difference of positions that saturates instead of overflowing: a position that came from
// a saturated conversion stays at its end of the range; every difference that fits is exact.
inline std::int64_t sub_sat(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

inline double trigger_fraction(const CaptureControl& ctl) {
    return static_cast<double>(ctl.triggerPosPercent) * 0.01;
}

// Pre-trigger count of a window of L samples: trunc(P * L * 0.01), P * L an integer product.
inline std::int64_t pre_trigger_count(std::uint32_t percent, std::uint32_t length) {
    const std::uint64_t product = static_cast<std::uint64_t>(percent) * length;
    return trunc_i64(static_cast<double>(product) * 0.01);
}

}  // namespace qv::soft
