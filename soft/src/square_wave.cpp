// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "utilities.h"

namespace qv::soft {

std::uint32_t adjust_square_wave(std::uint16_t* samples, std::uint32_t count) {
    if (count == 0) return 0;
    int a = samples[0];
    std::uint32_t run = 0;
    for (std::uint64_t j = 0; j < count; ++j) {
        const int b = samples[j];
        if (b == a) {
            ++run;
            continue;
        }
        // A level held for a single sample is not a clean step. At the last sample there is no
        // next one to ask; the outcome would be the same either way (nothing more is written).
        if (j + 1 < count && samples[j + 1] != b) return count;
        if (j + 3 < count && run >= 3) {
            samples[j - 1] = static_cast<std::uint16_t>(a + (b - a) / 3);
            samples[j] = static_cast<std::uint16_t>(b + (a - b) / 3);
            if (samples[j + 2] != b || samples[j + 3] != b) return count;
            ++j;
        }
        run = 0;
        a = b;
    }
    return count;
}

}  // namespace qv::soft
