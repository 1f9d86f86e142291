// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVSoftDll.h"
#include "capture_fixture.h"

using qv::soft::test::capture;

namespace {

using Pos = std::array<std::int32_t, 4>;

// A slow sine of 8-bit codes: it crosses 128 rising many times.
std::vector<std::uint16_t> sine(std::size_t n, double period, double phase = 0.0) {
    std::vector<std::uint16_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint16_t>(128.0 + 100.0 * std::sin(2 * 3.141592653589793 * (i + phase) / period));
    return v;
}

// The pipeline's work buffer rebuilt from the other exports (sin(x)/x case).
std::vector<std::uint16_t> work_by_hand(const std::vector<std::uint16_t>& src, const CaptureControl& ctl) {
    const double x = dsoSFGetInsertNum(ctl.timeBase, 0, ctl.channelMask);
    std::vector<double> table(105000);
    dsoSFCalSinSheet(x, table.data());
    std::vector<std::uint16_t> work(std::max<std::size_t>(ctl.recordLength + 39760, 73728), 0);
    dsoSFInsertDataSin(src.data(), work.data(), &ctl, x, table.data());
    return work;
}

TEST(Insert, FactorOneCopiesAndLeavesThePositions) {
    const auto src = sine(1200, 100);
    for (std::uint16_t tb : {7, 8, 20}) {
        auto ctl = capture(1200, 50, tb);
        std::vector<std::uint16_t> dst(1200, 0);
        Pos p{1, 2, 3, 4};
        EXPECT_EQ(dsoSFInsert(src.data(), dst.data(), &ctl, 2, 0, p.data()), 1);
        EXPECT_EQ(dst, src);
        EXPECT_EQ(p, (Pos{1, 2, 3, 4}));
    }
}

// positions is a buffer the call needs: without it nothing is written, at
// any time base and for any channel.
TEST(Insert, WithoutPositionsWritesNothing) {
    const auto src = sine(1200, 100);
    for (std::uint16_t tb : {0, 2, 4, 5, 7}) {
        for (std::uint16_t channel : {0, 1, 2}) {
            const auto ctl = capture(1200, 50, tb);
            std::vector<std::uint16_t> dst(1200, 0xBEEF);
            EXPECT_EQ(dsoSFInsert(src.data(), dst.data(), &ctl, 2, channel, nullptr), 1);
            EXPECT_EQ(dst, std::vector<std::uint16_t>(1200, 0xBEEF)) << "time base " << tb << ", channel " << channel;
        }
    }
}

TEST(Insert, SlowerThanTimeBaseFourRunsTheLinearMethodInPlace) {
    const auto src = sine(1200, 100);
    const auto ctl = capture(1200, 50, 5);
    std::vector<std::uint16_t> dst(1200, 0), want(1200, 0);
    Pos p{1, 2, 3, 4};
    dsoSFInsert(src.data(), dst.data(), &ctl, 0, 0, p.data());
    dsoSFInsertDataLine(src.data(), want.data(), 2.5, &ctl);
    EXPECT_EQ(dst, want);
    EXPECT_EQ(p, (Pos{1, 2, 3, 4}));
}

TEST(Insert, TriggerChannelFirstThenTheOthersCutAtTheirPositions) {
    const auto ch1 = sine(1200, 137);
    const auto ch2 = sine(1200, 137, 20);
    auto ctl = capture(1200, 50, 0, 3);  // two channels, factor 250, sin(x)/x
    Pos p{0, 0, 0, 0};
    std::vector<std::uint16_t> dst1(1200, 0xAAAA), dst2(1200, 0xAAAA);

    EXPECT_EQ(dsoSFInsert(ch1.data(), dst1.data(), &ctl, 2, 0, p.data()), 1);
    for (auto v : dst1) ASSERT_EQ(v, 0xAAAA);  // the trigger channel's own samples are not written
    const auto work1 = work_by_hand(ch1, ctl);
    const std::int32_t found = dsoSFFindTrigger(work1.data(), nullptr, &ctl, 4.0);
    EXPECT_EQ(p[0], found);
    EXPECT_EQ(p[1], found - 950);  // model 584: the pair rule
    EXPECT_EQ(p[2], found);
    EXPECT_EQ(p[3], found - 950);

    EXPECT_EQ(dsoSFInsert(ch2.data(), dst2.data(), &ctl, 2, 1, p.data()), 1);
    auto work2 = work_by_hand(ch2, ctl);
    std::vector<std::uint16_t> want(1200);
    dsoSFFindTriggerCopy(work2.data(), want.data(), &ctl, p[1]);
    EXPECT_EQ(dst2, want);
}

TEST(Insert, PositionOnlyStoresIntoTheFirstEntry) {
    const auto src = sine(1200, 137);
    auto ctl = capture(1200, 50, 2);
    ctl.positionOnly = 1;
    ctl.triggerSource = 1;
    Pos p{-1, -1, -1, -1};
    std::vector<std::uint16_t> dst(1200, 0xAAAA);
    dsoSFInsert(src.data(), dst.data(), &ctl, 2, 0, p.data());
    EXPECT_EQ(p, (Pos{-1, -1, -1, -1}));
    dsoSFInsert(src.data(), dst.data(), &ctl, 2, 1, p.data());
    const auto work = work_by_hand(src, ctl);
    EXPECT_EQ(p[0], dsoSFFindTrigger(work.data(), nullptr, &ctl, 4.0));
    EXPECT_EQ(p[1], -1);
    for (auto v : dst) ASSERT_EQ(v, 0xAAAA);
}

// Every trigger source from index 2 on, not only channels 3 and 4, takes the nominal cut.
TEST(Insert, TriggerSourceThreeOrFourCutsAtTheNominalPoint) {
    const auto src = sine(1200, 137);
    auto ctl = capture(1200, 30, 1);
    const auto work = work_by_hand(src, ctl);
    std::vector<std::uint16_t> want(1200);
    dsoSFFindTriggerCopy(work.data(), want.data(), &ctl, static_cast<std::int32_t>(30 * 0.01 * (1200 + 39760)));
    for (const std::uint16_t source : {2, 3, 4, 65535}) {
        ctl.triggerSource = source;
        Pos p{7, 7, 7, 7};
        std::vector<std::uint16_t> dst(1200, 0xAAAA);
        dsoSFInsert(src.data(), dst.data(), &ctl, 2, 0, p.data());
        EXPECT_EQ(dst, want) << source;
        EXPECT_EQ(p, (Pos{7, 7, 7, 7})) << source;
    }
}

// At 65535 % the nominal point is trunc(655.35 * 6553701) = 2^32 + 654: past the 32-bit range,
// so the cut takes nothing of the work buffer. Kept to its low 32 bits it would be 654, and
// the last 655 points would come from the start of the buffer.
TEST(Insert, NominalCutBeyondTheThirtyTwoBitRangeTakesNothing) {
    constexpr std::uint32_t kLen = 6553701 - 39760;
    const std::vector<std::uint16_t> src(kLen, 77);
    auto ctl = capture(kLen, 65535, 0);
    ctl.triggerSource = 2;
    std::vector<std::uint16_t> dst(kLen, 0xAAAA);
    Pos p{};
    dsoSFInsert(src.data(), dst.data(), &ctl, 2, 0, p.data());
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), static_cast<std::ptrdiff_t>(kLen));
}

// The search for the trigger source counts the run of an exact crossing in the whole work
// buffer, past index 73728. Time base 3 (x = 12.5), 100 %, L = 40000: a falling crossing to
// 0 (level 255) whose run starts at 73713 and goes on in the zeros after the interpolated
// window. The pipeline counts 100 and pulls the window back to N - L - 1 = 33723; the export,
// which stops at 73728, counts 15: trigger 73720, start 33720.
TEST(Insert, TriggerRunIsCountedInTheWholeWorkBuffer) {
    constexpr std::uint32_t kLen = 40000;
    std::vector<std::uint16_t> src(kLen, 100);
    const std::uint16_t approach[] = {8, 6, 3, 0, 0};
    for (int i = 0; i < 5; ++i) src[39995 + i] = approach[i];
    auto ctl = capture(kLen, 100, 3);
    ctl.triggerLevel = 255;
    ctl.triggerSlope = 1;
    ctl.positionOnly = 1;
    Pos p{};
    std::vector<std::uint16_t> dst(kLen);
    dsoSFInsert(src.data(), dst.data(), &ctl, 0, 0, p.data());
    EXPECT_EQ(p[0], 73724 - 40000 - 1);
    std::vector<std::uint16_t> work(73728, 0);
    dsoSFInsertDataStep(src.data(), work.data(), 12.5, &ctl);
    ASSERT_EQ(work[73712], 3);
    ASSERT_EQ(work[73713], 0);
    EXPECT_EQ(dsoSFFindTrigger(work.data(), nullptr, &ctl, 4.0), 73720 - 40000);
}

TEST(Insert, StepAndLinearAtFastTimeBases) {
    const auto src = sine(1200, 137);
    auto ctl = capture(1200, 50, 3);  // factor 12.5
    ctl.triggerSource = 2;
    for (std::uint16_t method : {0, 1}) {
        std::vector<std::uint16_t> work(73728, 0), want(1200), dst(1200);
        if (method == 0) dsoSFInsertDataStep(src.data(), work.data(), 12.5, &ctl);
        else dsoSFInsertDataLine(src.data(), work.data(), 12.5, &ctl);
        dsoSFFindTriggerCopy(work.data(), want.data(), &ctl, static_cast<std::int32_t>(50 * 0.01 * (1200 + 39760)));
        Pos p{};
        dsoSFInsert(src.data(), dst.data(), &ctl, method, 0, p.data());
        EXPECT_EQ(dst, want) << method;
    }
}

TEST(Insert, PositionsOutsideTheWorkBufferReadNothingOutsideIt) {
    const auto src = sine(1200, 137);
    auto ctl = capture(1200, 50, 0);
    Pos p{0, -5000, 0, 90000};
    std::vector<std::uint16_t> dst(1200, 0xAAAA);
    dsoSFInsert(src.data(), dst.data(), &ctl, 2, 1, p.data());
    for (auto v : dst) ASSERT_EQ(v, 0);
    dsoSFInsert(src.data(), dst.data(), &ctl, 2, 3, p.data());
    for (auto v : dst) ASSERT_EQ(v, 0);
    // Channel indices without a position entry leave the destination alone.
    std::vector<std::uint16_t> keep(1200, 0xAAAA);
    dsoSFInsert(src.data(), keep.data(), &ctl, 2, 4, p.data());
    for (auto v : keep) ASSERT_EQ(v, 0xAAAA);
}

TEST(Insert, NominalCutAtTheWorkBufferEndStopsThere) {
    // L = 40000 at 100 %: the cut would take one sample past the work buffer of L + 39760.
    const auto src = sine(40000, 137);
    auto ctl = capture(40000, 100, 0);
    ctl.triggerSource = 3;
    std::vector<std::uint16_t> dst(40000, 0xAAAA);
    Pos p{};
    EXPECT_EQ(dsoSFInsert(src.data(), dst.data(), &ctl, 0, 0, p.data()), 1);
    EXPECT_EQ(dst[39999], 0);
}

}  // namespace
