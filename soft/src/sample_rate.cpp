// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <limits>

#include "capture.h"
#include "qv/common/power_of_ten.h"
#include "utilities.h"

namespace qv::soft {

namespace {

// Turns time base indices into time per division and sampling rates. Above the fixed top rates,
// the rate follows from 100 samples per division, a ratio the FFT rate also uses; the mini scope
// reads its own table instead.
constexpr double kMiniScopeK[41] = {
    2400000, 2400000, 2400000, 2400000, 2400000, 2400000, 2400000, 2400000, 2400000, 2400000, 2400000,
    2400000, 2400000, 2400000, 2400000, 2400000, 1200000, 800000,  400000,  200000,  75000,   37037,
    17875,   7937,    4000,    2000,    800,     400,     200,     80,      40,      20,      8,
    4,       2,       0.8,     0.4,     0.2,     0.08,    0.04,    0.02,
};

}  // namespace

double time_per_division(std::uint16_t timeBase) {
    // Counting from index + 1 gives a 1-2-5 sequence: index 0 is 2 ns, index 7 has q = 2 and r =
    // 2, so 500 ns.
    const auto v = static_cast<std::uint16_t>(timeBase + 1);
    const int q = v / 3;
    const int r = v % 3;
    const double m = r == 0 ? 1.0 : r == 1 ? 2.0 : 5.0;
    return common::power_of_ten(q) * m * 1e-9;
}

std::uint32_t sample_rate(std::uint16_t timeBase, std::uint16_t channelMask, std::uint16_t channel) {
    if (channel > 1 || ((channelMask >> channel) & 1u) == 0) return 0;
    const bool two = (channelMask & 3u) == 3u;
    if (!two && timeBase <= 6) return 1000000000u;
    // Two channels get half the rate and keep it one index longer; index 7 with one channel is
    // already computed, as 200000000.
    if (two && timeBase <= 7) return 500000000u;
    // Index 65535 wraps to a 1 ns division, whose rate does not fit: it takes the top of the range.
    constexpr std::uint32_t kTop = std::numeric_limits<std::uint32_t>::max();
    const std::int64_t rate = trunc_i64(100.0 / time_per_division(timeBase));
    return rate > std::int64_t{kTop} ? kTop : static_cast<std::uint32_t>(rate);
}

double fft_sample_rate(double timePerDiv) {
    // The comparison also sends NaN to 0.
    return timePerDiv > 0.0 ? 100.0 / timePerDiv : 0.0;
}

double mini_scope_fft_sample_rate(std::uint16_t timeBase, std::uint16_t divisor, std::uint16_t mode) {
    if (divisor == 0) return 0.0;
    // Mode 2 divides by one more, in int so 65535 cannot wrap to 0; index 16 with divisor 1 gives
    // 600000.
    const int d = mode == 2 ? divisor + 1 : divisor;
    const double k = timeBase <= 40 ? kMiniScopeK[timeBase] : 0.0;
    return k / static_cast<double>(d);
}

}  // namespace qv::soft
