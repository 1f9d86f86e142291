// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/reconstruction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scope/sample_rate.h"

namespace qv::hard {
namespace {

TEST(InterpolationRatio, PerTimeBaseAndChannelCount) {
    struct Case { std::uint8_t timeDiv; int channels; double ratio; };
    for (const Case c : {Case{0, 1, 80}, Case{0, 2, 160}, Case{1, 1, 40}, Case{2, 1, 20}, Case{3, 1, 8},
                         Case{3, 2, 16}, Case{4, 1, 4}, Case{5, 1, 2}, Case{6, 1, 0.8}, Case{6, 2, 2.0},
                         Case{7, 1, 0.4}, Case{7, 2, 0.8}, Case{0, 0, 0}}) {
        EXPECT_DOUBLE_EQ(InterpolationRatio(c.timeDiv, c.channels), c.ratio)
            << int(c.timeDiv) << " " << c.channels;
    }
    EXPECT_EQ(InterpolationRatio(6, 2), 2.0);
}

TEST(WindowGeometry, FiveAndFiftyNanosecondsPerDivision) {
    // 5 ns/div, one channel: the window case.
    EXPECT_EQ(DefaultWindowStart(1200, 80, 0.5), 36224);
    EXPECT_EQ(InterpolatedExtent(1200, 80), 73648);
    // 50 ns/div, one channel: the whole record.
    EXPECT_EQ(DefaultWindowStart(1200, 8, 0.5), 4116);
    EXPECT_EQ(InterpolatedExtent(1200, 8), 9432);

    EXPECT_TRUE(ReconstructLengthFits(1200, 80));
    EXPECT_TRUE(ReconstructLengthFits(21, 160));
    EXPECT_TRUE(ReconstructLengthFits(73727 - 80, 80));
    EXPECT_FALSE(ReconstructLengthFits(73727 - 79, 80));
    EXPECT_FALSE(ReconstructLengthFits(20, 2));
}

TEST(WindowGeometry, StartIsKeptInsideTheWorkRecord) {
    EXPECT_EQ(ClampWindowStart(-10, 21), 0u);
    EXPECT_EQ(ClampWindowStart(36224, 1200), 36224u);
    EXPECT_EQ(ClampWindowStart(73000, 1200), 73728u - 1200);
    // Short windows at low ratios start before the record; never read before it.
    EXPECT_LT(DefaultWindowStart(21, 2, 0.5), 0);
}

std::vector<std::int16_t> Frame(std::int16_t value) { return std::vector<std::int16_t>(1200, value); }

TEST(SincInterpolate, ClippedNeighboursGiveAFlatRunAndAStepRings) {
    SincTableCache table;
    std::vector<std::int16_t> work(kInterpWorkPoints, -7);
    std::vector<std::int16_t> src = Frame(255);
    SincInterpolate(src.data(), work.data(), 0.5, 8, 1200, table);
    // src[10 ...] every 8 points, flat 255 in between.
    for (int i = 0; i < 1180 * 8; ++i) ASSERT_EQ(work[i], 255) << i;
    EXPECT_EQ(work[1180 * 8], -7);  // dst[trunc(n R)] is not written

    // Unclipped neighbours are filtered: a step from 1 to 100 rings below 0.
    src = Frame(1);
    for (int i = 600; i < 1200; ++i) src[i] = 100;
    SincInterpolate(src.data(), work.data(), 0.5, 8, 1200, table);
    const int step = (599 - 10) * 8;  // placed index of src[599]
    EXPECT_EQ(work[step], 1);
    EXPECT_EQ(work[step + 8], 100);
    bool below = false;
    for (int i = step - 80; i < step; ++i) below = below || work[i] < 0;
    EXPECT_TRUE(below);
}

TEST(SincInterpolate, WindowCasePlacesTheTriggerFraction) {
    SincTableCache table;
    std::vector<std::int16_t> work(kInterpWorkPoints, -7);
    std::vector<std::int16_t> src(1200);
    for (int i = 0; i < 1200; ++i) src[i] = static_cast<std::int16_t>(i % 200);
    SincInterpolate(src.data(), work.data(), 0.5, 80, 1200, table);
    // a = 139, b = 1059: src[139 + i] lands at trunc(80 i), i = 0 .. 920.
    EXPECT_EQ(work[0], src[139]);
    EXPECT_EQ(work[80], src[140]);
    EXPECT_EQ(work[920 * 80], src[1059]);
    EXPECT_EQ(work[920 * 80 + 1], -7);         // nothing after the last placed sample
}

TEST(SincInterpolate, TablesOfDifferentSlotsDoNotInterfere) {
    SincTableCache a, b;
    std::vector<std::int16_t> src(1200);
    for (int i = 0; i < 1200; ++i) src[i] = static_cast<std::int16_t>(128 + 100 * std::sin(i * 0.3));
    std::vector<std::int16_t> first(kInterpWorkPoints), again(kInterpWorkPoints), other(kInterpWorkPoints);
    SincInterpolate(src.data(), first.data(), 0.5, 80, 1200, a);
    SincInterpolate(src.data(), other.data(), 0.5, 8, 1200, b);
    SincInterpolate(src.data(), again.data(), 0.5, 80, 1200, a);
    EXPECT_EQ(first, again);
    EXPECT_EQ(a.ForRatio(80).rows(), 79u);
    EXPECT_EQ(b.ForRatio(8).rows(), 7u);
}

TEST(FindTriggerPoint, WithoutANearLevelSampleTheNominalStartIsUsed) {
    std::vector<std::int16_t> work(kInterpWorkPoints, 0);
    // level 0: target 255, nothing within 9 steps.
    EXPECT_EQ(FindTriggerPoint(work.data(), 0.5, false, 0, 1200, 80),
              static_cast<std::int32_t>(73648 * 0.5 + 1) - 600);
}

TEST(FindTriggerPoint, RisingAndFallingEdgesPutTheCrossingAtTheFraction) {
    std::vector<std::int16_t> work(kInterpWorkPoints, 0);
    // A rising ramp through 128 around 40000 and a falling one around 50000.
    for (int i = 0; i < 200; ++i) work[39900 + i] = static_cast<std::int16_t>(28 + i);
    for (int i = 40100; i < 49900; ++i) work[i] = 228;
    for (int i = 0; i < 200; ++i) work[49900 + i] = static_cast<std::int16_t>(228 - i);
    // level 127 -> target 128, reached at 40000 (rising) and 50000 (falling).
    EXPECT_EQ(FindTriggerPoint(work.data(), 0.5, false, 127, 1200, 80), 40000 - 600);
    EXPECT_EQ(FindTriggerPoint(work.data(), 0.5, true, 127, 1200, 80), 50000 - 600);
    // A crossing too late for the window: the start is held E - L - 1.
    EXPECT_EQ(FindTriggerPoint(work.data(), 0.99, true, 127, 1200, 80), 50000 - 1188);
}

TEST(SampleRate, LimitedPerChannelCount) {
    struct Case { std::uint8_t timeDiv; int channels; double rate; };
    for (const Case c : {Case{0, 1, 2.5e8}, Case{5, 1, 2.5e8}, Case{6, 1, 2e8}, Case{7, 1, 1e8}, Case{8, 1, 5e7},
                         Case{0, 2, 1.25e8}, Case{5, 2, 1.25e8}, Case{6, 2, 1e8}, Case{7, 2, 1e8},
                         Case{0, 0, 1.25e8}, Case{9, 2, 2e7}}) {
        EXPECT_DOUBLE_EQ(SampleRate(c.timeDiv, c.channels), c.rate) << int(c.timeDiv) << " " << c.channels;
    }
}

}  // namespace
}  // namespace qv::hard
