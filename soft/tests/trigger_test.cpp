// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVSoftDll.h"
#include "capture_fixture.h"

using qv::soft::test::capture;
using qv::soft::test::ramp;

namespace {

// L = 100, x = 4: whole record, N = trunc(79 * 4) = 316. At 10 % the span is 11 .. 224.
// The buffer holds N + 98 samples, all that a search may read.
struct FindTriggerFixture : ::testing::Test {
    std::vector<std::uint16_t> data = std::vector<std::uint16_t>(316 + 98, 0);
    CaptureControl ctl = capture(100, 10);
    std::int32_t run() { return dsoSFFindTrigger(data.data(), nullptr, &ctl, 4.0); }
};

TEST_F(FindTriggerFixture, ExactRisingCrossingGivesTheMiddleOfItsRun) {
    const std::uint16_t seq[] = {110, 120, 122, 124, 126, 128, 128, 128, 130};
    for (int i = 0; i < 9; ++i) data[10 + i] = seq[i];
    // First 128 at 15, run of three: trigger 16; minus trunc(10 + 0.5).
    EXPECT_EQ(run(), 16 - 10);
}

TEST_F(FindTriggerFixture, FallingCrossing) {
    const std::uint16_t seq[] = {146, 136, 134, 132, 130, 128, 127};
    for (int i = 0; i < 7; ++i) data[100 + i] = seq[i];
    ctl.triggerSlope = 1;
    EXPECT_EQ(run(), 105 - 10);
}

TEST_F(FindTriggerFixture, FallbackWithoutANearLevelSampleOrWithTheSearchOff) {
    // trunc(316 * 0.1 + 1) - 10
    EXPECT_EQ(run(), 32 - 10);
    const std::uint16_t seq[] = {110, 120, 122, 124, 126, 128, 128, 128, 130};
    for (int i = 0; i < 9; ++i) data[10 + i] = seq[i];
    ctl.triggerSlope = 2;
    EXPECT_EQ(run(), 32 - 10);
    // A rising search over data that only falls near the level finds nothing.
    ctl.triggerSlope = 0;
    for (int i = 0; i < 9; ++i) data[10 + i] = seq[8 - i];
    EXPECT_EQ(run(), 32 - 10);
}

TEST_F(FindTriggerFixture, WindowPastTheExtentIsPulledBack) {
    ctl.triggerPosPercent = 0;  // span 1 .. 214
    const std::uint16_t seq[] = {120, 122, 124, 126};
    for (int i = 0; i < 4; ++i) data[208 + i] = seq[i];
    for (int i = 212; i < 316; ++i) data[i] = 128;
    // Hit at 212, run capped at 100: trigger 262; 262 + 100 >= 316, so N - L - 1.
    EXPECT_EQ(run(), 316 - 100 - 1);
}

TEST(FindTrigger, WindowCaseExtent) {
    // L * x + 1 >= 73728: N = trunc(73728 - 125) = 73603, reads stay below it.
    std::vector<std::uint16_t> data(73728, 0);
    const auto ctl = capture(1200, 50);
    const std::int32_t t = dsoSFFindTrigger(data.data(), nullptr, &ctl, 125.0);
    EXPECT_EQ(t, static_cast<std::int32_t>(73603 * 0.5 + 1) - 600);
    // Records shorter than the filter: N < 0, nothing read, result N - L - 1.
    const auto tiny = capture(10, 50);
    EXPECT_EQ(dsoSFFindTrigger(data.data(), nullptr, &tiny, 4.0), -44 - 10 - 1);
}

TEST(FindTrigger, RunNearTheExtentIsCountedInTheWholeBuffer) {
    // L = 1000, x = 4: N = 3916; at 99 % the span ends at 3904. A crossing at N - 30 with a
    // long flat run: the run counts 100 (past N), the trigger lands at 3936, and the window
    // is pulled back to N - L - 1. Counting only up to N would give 3901 and a start of 2911.
    std::vector<std::uint16_t> data(73728, 0);
    const std::uint16_t seq[] = {120, 122, 124, 126};
    for (int i = 0; i < 4; ++i) data[3882 + i] = seq[i];
    for (int i = 3886; i < 3886 + 150; ++i) data[i] = 128;
    const auto ctl = capture(1000, 99);
    EXPECT_EQ(dsoSFFindTrigger(data.data(), nullptr, &ctl, 4.0), 3916 - 1000 - 1);
}

// L = 100, x = 4, N = 316. Above 100 % the span reaches N - 1: at 200 % it is 201 .. 315
// (its end, N + 98, is held back to N - 1). A crossing at 315 with a long run reads up to index
// N + 98 = 414, so the result depends on that sample: a run of 99 or 100.
TEST(FindTrigger, PercentageAboveOneHundredReadsUpToNPlus98) {
    std::vector<std::uint16_t> data(316 + 99, 0);
    const std::uint16_t seq[] = {120, 122, 124, 126};
    for (int i = 0; i < 4; ++i) data[311 + i] = seq[i];
    for (int i = 315; i < 414; ++i) data[i] = 128;
    const auto ctl = capture(100, 200);
    EXPECT_EQ(dsoSFFindTrigger(data.data(), nullptr, &ctl, 4.0), 315 + 49 - 200);
    data[414] = 128;
    EXPECT_EQ(dsoSFFindTrigger(data.data(), nullptr, &ctl, 4.0), 315 + 50 - 200);
}

// The result is the low 32 bits of the 64-bit position, not clamped into 32 bits. L = 4e9,
// x = 1e-5: N = 39999, nothing searched; the fallback 40000 - 4e9 is pulled back to
// N - L - 1 = -3999960002, which leaves as -3999960002 + 2^32.
TEST(FindTrigger, ResultIsTheLowThirtyTwoBits) {
    const std::vector<std::uint16_t> data(16, 0);
    const auto ctl = capture(4000000000u, 100);
    EXPECT_EQ(dsoSFFindTrigger(data.data(), nullptr, &ctl, 1e-5), 295007294);
}

TEST(FindTriggerShake, NoCrossingGivesTheRoundingCorrection) {
    std::vector<std::uint16_t> flat(4001, 0);
    auto ctl = capture(4000, 50);
    EXPECT_EQ(dsoSFFindTriggerShake(flat.data(), &ctl), 1);
    ctl.recordLength = 4001;
    EXPECT_EQ(dsoSFFindTriggerShake(flat.data(), &ctl), 0);
}

TEST(FindTriggerShake, FindsACrossingWithinFifteenSamples) {
    std::vector<std::uint16_t> rec(4000, 0);
    const std::uint16_t seq[] = {110, 120, 122, 124, 126, 128, 130};
    for (int i = 0; i < 7; ++i) rec[2005 + i] = seq[i];
    const auto ctl = capture(4000, 50);
    EXPECT_EQ(dsoSFFindTriggerShake(rec.data(), &ctl), 2010 - 2000);
    // Outside +-15 it is not seen.
    std::vector<std::uint16_t> far(4000, 0);
    for (int i = 0; i < 7; ++i) far[2030 + i] = seq[i];
    EXPECT_EQ(dsoSFFindTriggerShake(far.data(), &ctl), 1);
}

TEST(FindTriggerShake, ShortRecordsReadNothingOutside) {
    for (std::uint32_t len : {0u, 1u, 2u, 3u, 17u}) {
        std::vector<std::uint16_t> rec(len, 128);
        const auto ctl = capture(len, 100);
        dsoSFFindTriggerShake(rec.data(), &ctl);  // ASan watches the reads
    }
    SUCCEED();
}

TEST(FindTriggerCopy, ZeroAndFullPercentage) {
    const auto src = ramp(73728 + 2000, 60000);
    std::vector<std::uint16_t> dst(1000);
    auto ctl = capture(1000, 0);
    EXPECT_EQ(dsoSFFindTriggerCopy(src.data(), dst.data(), &ctl, 5000), 1);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(dst[k], src[5000 + k]);
    ctl.triggerPosPercent = 100;  // pre = L - 1
    dsoSFFindTriggerCopy(src.data(), dst.data(), &ctl, 5000);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(dst[k], src[5000 - 999 + k]);
    EXPECT_EQ(dst[999], src[5000]);
}

TEST(FindTriggerCopy, SameBufferAndBothEnds) {
    auto buf = ramp(1000 + 72528, 50000);
    auto ctl = capture(1000, 50);  // pre = 500
    dsoSFFindTriggerCopy(buf.data(), buf.data(), &ctl, 700);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(buf[k], 200 + k);

    const auto src = ramp(1000 + 72528, 50000);
    std::vector<std::uint16_t> dst(1000, 9);
    // Before the start: the first 300 points have no source and are 0.
    dsoSFFindTriggerCopy(src.data(), dst.data(), &ctl, 200);
    for (int k = 0; k < 300; ++k) ASSERT_EQ(dst[k], 0) << k;
    for (int k = 300; k < 1000; ++k) ASSERT_EQ(dst[k], src[k - 300]) << k;
    // Past L + 72528 the copy stops: the rest is 0.
    dsoSFFindTriggerCopy(src.data(), dst.data(), &ctl, 1000 + 72528 - 100);
    for (int k = 0; k < 600; ++k) ASSERT_EQ(dst[k], src[1000 + 72528 - 600 + k]) << k;
    for (int k = 600; k < 1000; ++k) ASSERT_EQ(dst[k], 0) << k;
    // Far outside on either side: all 0, nothing read.
    dsoSFFindTriggerCopy(src.data(), dst.data(), &ctl, -2000000000);
    for (auto v : dst) ASSERT_EQ(v, 0);
    dsoSFFindTriggerCopy(src.data(), dst.data(), &ctl, 2000000000);
    for (auto v : dst) ASSERT_EQ(v, 0);
}

}  // namespace
