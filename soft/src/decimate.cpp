// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "utilities.h"

namespace qv::soft {

void choose_min_max(const std::uint16_t* samples, std::uint32_t count, std::uint32_t n, std::uint16_t* out,
                    std::uint32_t m) {
    const std::uint64_t groups = m / 2;
    for (std::uint64_t g = 0; g < groups; ++g) {
        const std::uint64_t start = g * n;
        // A group needs its first sample; the output ends at the first one without it.
        if (start >= count) return;
        std::uint16_t lo = samples[start];
        std::uint16_t hi = lo;
        std::uint32_t loAt = 0;
        std::uint32_t hiAt = 0;
        for (std::uint32_t j = 0; j < n && start + j < count; ++j) {
            const std::uint16_t v = samples[start + j];
            if (v < lo) {
                lo = v;
                loAt = j;
            } else if (v > hi) {
                hi = v;
                hiAt = j;
            }
        }
        // The pair keeps the order in which the extremes occurred: the group 5, 9, 2 gives 9, 2,
        // and 5, 2, 9 gives 2, 9.
        out[2 * g] = hiAt > loAt ? lo : hi;
        out[2 * g + 1] = hiAt > loAt ? hi : lo;
    }
    // An odd m leaves one slot after the pairs, which repeats its neighbour.
    if (m % 2 == 1 && m >= 3) out[m - 1] = out[m - 2];
}

}  // namespace qv::soft
