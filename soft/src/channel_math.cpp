// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "capture.h"
#include "utilities.h"

namespace qv::soft {

namespace {
// Combines two channels sample by sample, keeping the low 16 bits of each result, so 30000 + 10000
// becomes -25536 instead of saturating.
std::int16_t wrap16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }
}  // namespace

bool channel_math(std::uint16_t op, const std::int16_t* a, const std::int16_t* b, std::int16_t* out,
                  std::uint32_t count) {
    if (op > 3) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const int x = a[i];
        const int y = b[i];
        switch (op) {
        case 0: out[i] = wrap16(x + y); break;
        case 1: out[i] = wrap16(x - y); break;
        // The product of two 16-bit values fits an int; 25 * -3 gives -7.5, truncated to -7.
        case 2: out[i] = wrap16(trunc_i64(static_cast<double>(x * y) * 0.1)); break;
        // A zero divisor passes the first channel's sample through unchanged.
        default: out[i] = y != 0 ? wrap16(trunc_i64(static_cast<double>(x) / static_cast<double>(y))) : a[i]; break;
        }
    }
    return true;
}

}  // namespace qv::soft
