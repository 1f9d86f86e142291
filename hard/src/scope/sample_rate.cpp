// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/sample_rate.h"

#include "scope/division_scales.h"

namespace qv::hard {

namespace {
// Derives the sample rate from the time base and caps it by channel count, with a special case for
// two channels at time/div index 6.
constexpr double kOneChannelMax = 2.5e8;
constexpr double kInterleavedMax = 1.25e8;
constexpr double kTwoChannels500ns = 1e8;
}  // namespace

double SampleRate(std::uint8_t timeDiv, int channels) {
    // 1 us/div gives 100 / 1e-6 = 1e8, below both caps. 200 ns/div gives 5e8, cut to 2.5e8 for one
    // channel and 1.25e8 otherwise.
    double rate = 100 / (NanosecondsPerDivision(timeDiv) * 1e-9);
    if (channels == 1) {
        if (rate > kOneChannelMax) rate = kOneChannelMax;
    } else if (rate > kInterleavedMax) {
        // 500 ns/div asks for 2e8; two channels get 1e8, which matches the ratio 2 that
        // InterpolationRatio returns for this case.
        rate = timeDiv == 6 && channels == 2 ? kTwoChannels500ns : kInterleavedMax;
    }
    return rate;
}

}  // namespace qv::hard
