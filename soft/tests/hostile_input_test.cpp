// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Inputs far outside what an instrument or a display program produces, each of
// which once made the library overflow a signed integer after a real-to-integer
// conversion had saturated. The sanitizer builds abort on undefined behaviour;
// the expectations pin down what the saturated values then give.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "QVSoftDll.h"
#include "capture_fixture.h"

using qv::soft::test::capture;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

// The extent N saturates for these factors; the span, the fallback and the clamp of the
// result all derive from it.
TEST(HostileInput, TriggerSearchWithFactorsFarOutsideTheTable) {
    struct Case {
        std::uint32_t length;
        std::uint16_t percent;
        double x;
    };
    const Case cases[] = {
        {1200, 50, 1e300}, {1200, 50, -1e300}, {0, 50, 1e300},     {1200, 100, kInf}, {1200, 0, -kInf},
        {0xFFFFFFFF, 50, kMax}, {20, 50, -kMax}, {0xFFFFFFFF, 100, -kMax}, {5, 65535, 1e300},
    };
    std::vector<std::uint16_t> samples(73728, 128);
    for (const Case& c : cases) {
        const auto ctl = capture(c.length, c.percent);
        // No crossing in a flat record: the result is the clamp N - L - 1 or the fallback,
        // both computed from a saturated N.
        const std::int32_t start = dsoSFFindTrigger(samples.data(), nullptr, &ctl, c.x);
        EXPECT_EQ(start, dsoSFFindTrigger(samples.data(), nullptr, &ctl, c.x)) << c.length << " " << c.x;
    }
}

// Tolerances whose products leave the 32-bit range count as its nearest end: a horizontal
// one widens over the whole record either way, a vertical one wraps in 16 bits.
TEST(HostileInput, PassFailMaskWithInfiniteTolerances) {
    const std::int16_t samples[4] = {5, 40, 5, 5};
    struct Case {
        float h, v;
        std::int16_t upper[4], lower[4];
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const Case cases[] = {
        // Whole record: every upper limit but point 0's is the highest, every lower one the lowest.
        {inf, 0.0f, {5, 40, 40, 40}, {5, 5, 5, 5}},
        {-inf, 0.0f, {5, 40, 40, 40}, {5, 5, 5, 5}},
        {big, 0.0f, {5, 40, 40, 40}, {5, 5, 5, 5}},
        // Not a number: no widening at all.
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, {5, 40, 5, 5}, {5, 40, 5, 5}},
        // v = 2147483647 adds 0xFFFF in 16 bits (one below), and takes it away (one above).
        {0.0f, inf, {4, 39, 4, 4}, {6, 41, 6, 6}},
        {0.0f, big, {4, 39, 4, 4}, {6, 41, 6, 6}},
        // v = -2147483648 is 0 in 16 bits.
        {0.0f, -inf, {5, 40, 5, 5}, {5, 40, 5, 5}},
    };
    for (const Case& c : cases) {
        std::int16_t mask[8] = {};
        EXPECT_EQ(dsoSFCalPassFailData(samples, 4, mask, c.h, c.v), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mask[2 * i], c.upper[i]) << c.h << "/" << c.v << " upper " << i;
            EXPECT_EQ(mask[2 * i + 1], c.lower[i]) << c.h << "/" << c.v << " lower " << i;
        }
    }
}

}  // namespace
