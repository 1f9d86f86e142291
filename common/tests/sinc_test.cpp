// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/common/sinc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "sinc_reference.h"

namespace qc = qv::common;

namespace {

TEST(SincTable, RowCountFollowsTheFactor) {
    struct Case {
        double ratio;
        std::size_t rows;
    };
    for (const Case c : {Case{12.5, 12}, Case{1.25, 1}, Case{1.0, 0}, Case{0.5, 0}, Case{125.0, 124},
                         Case{250.0, 249}, Case{2.0, 1}, Case{NAN, 0}, Case{80000.0, 79999},
                         Case{1e300, 0}, Case{INFINITY, 0}}) {
        EXPECT_EQ(qc::sinc_row_count(c.ratio), c.rows) << c.ratio;
        EXPECT_EQ(qc::sinc_rows_used(c.ratio), std::min<std::size_t>(c.rows, qc::kSincWindow)) << c.ratio;
    }
}

TEST(SincTable, WeightsAreSincOfThePhaseMinusTheTap) {
    const double x = 12.5;
    std::vector<double> table(qc::sinc_row_count(x) * 21 + 21, -7.0);
    qc::fill_sinc_table(x, table.data());
    for (int c = 1; c <= 12; ++c)
        for (int k = -10; k <= 10; ++k) {
            const double u = c / x - k;
            const double a = 3.141592653589793 * u;
            EXPECT_EQ(table[(c - 1) * 21 + k + 10], qc::correct_sine(a) / a);
        }
    // Row 13 does not exist for 12.5 and is not written.
    for (int k = 0; k < 21; ++k) EXPECT_EQ(table[12 * 21 + k], -7.0);
    // Half way between two samples the two neighbours weigh the same.
    std::vector<double> two(21);
    qc::fill_sinc_table(2.0, two.data());
    EXPECT_EQ(two[10], two[11]);
}

TEST(SincTaps, HoldsTheTableTapMajor) {
    std::vector<double> table(3 * 21);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<double>(i);
    qc::SincTaps taps;
    taps.assign(table.data(), 3);
    ASSERT_EQ(taps.rows(), 3u);
    EXPECT_EQ(taps.ratio(), 0.0);
    EXPECT_EQ(taps.column(0)[2], 42.0);
    EXPECT_EQ(taps.column(20)[1], 41.0);
    taps.build(4.0);
    EXPECT_EQ(taps.rows(), 3u);
    EXPECT_EQ(taps.ratio(), 4.0);
}

TEST(SincLayout, WholeRecordAndWindowCases) {
    // 50 ns/div, one channel: whole record, src[10 .. 1189] every 8 points.
    auto whole = qc::sinc_layout(1200, 8.0, 0.5);
    EXPECT_FALSE(whole.window);
    EXPECT_EQ(whole.start, 10);
    EXPECT_EQ(whole.intervals, 1180);
    // 5 ns/div, one channel: first 139, last 1059.
    auto win = qc::sinc_layout(1200, 80.0, 0.5);
    EXPECT_TRUE(win.window);
    EXPECT_EQ(win.start, 139);
    EXPECT_EQ(win.intervals, 920);
    EXPECT_EQ(win.placed, 921);
    // Trigger at 0 %: the window starts at 0 and is moved right by ten samples.
    auto left = qc::sinc_layout(1200, 125.0, 0.0);
    EXPECT_EQ(left.start, 10);
    // Twenty samples or fewer leave nothing to place in the whole-record case.
    EXPECT_EQ(qc::sinc_layout(20, 8.0, 0.5).intervals, 0);
    EXPECT_EQ(qc::sinc_layout(5, 8.0, 0.5).placed, 0);
}

TEST(SincLayout, LastIndexNearTheWindowEndMovesTheWindowLeft) {
    // A long record with the trigger at 100 %: last = 73719, so the window moves left by two.
    const auto lay = qc::sinc_layout(73720, 2.0, 1.0);
    ASSERT_TRUE(lay.window);
    EXPECT_EQ(lay.intervals, 73719 - 36856);
    EXPECT_EQ(lay.start, 36856 - 2);
}

template <class S>
std::vector<S> random_record(std::mt19937& rng, std::uint32_t n, int lo, int hi) {
    std::uniform_int_distribution<int> d(lo, hi);
    std::uniform_int_distribution<int> clip(0, 15);
    std::vector<S> v(n);
    for (auto& s : v) {
        const int c = clip(rng);
        s = static_cast<S>(c == 0 ? 0 : c == 1 ? 255 : d(rng));
    }
    return v;
}

template <class S>
void expect_matches_reference(const std::vector<S>& src, double x, double f, const char* what) {
    const std::size_t rows = qc::sinc_row_count(x);
    std::vector<double> table(rows * 21 + 1);
    qc::fill_sinc_table(x, table.data());
    qc::SincTaps taps;
    taps.assign(table.data(), rows);
    const auto len = static_cast<std::uint32_t>(src.size());

    std::vector<S> want(qc::kSincWindow, static_cast<S>(0x5A5A));
    qc::reference::sinc_fill(src.data(), len, want.data(), x, f, table.data(), rows);
    for (bool vector : {false, true}) {
        std::vector<S> got(qc::kSincWindow, static_cast<S>(0x5A5A));
        qc::sinc_interpolate(src.data(), len, got.data(), got.size(), x, f, taps, vector);
        std::size_t bad = 0;
        for (std::size_t i = 0; i < got.size() && bad < 5; ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << what << " x=" << x << " f=" << f << " L=" << len << " vector=" << vector
                              << " point " << i << ": " << got[i] << " != " << want[i];
                ++bad;
            }
    }
}

TEST(SincInterpolate, BitIdenticalToThePlainLoopOnRandomRecords) {
    std::mt19937 rng(20240611);
    struct Case {
        std::uint32_t len;
        double x;
        double f;
    };
    const Case cases[] = {
        {1200, 125.0, 0.5},  {1200, 250.0, 0.1}, {1200, 125.0, 0.0},  {1200, 125.0, 1.0},  // window
        {4000, 12.5, 0.37},  {40000, 5.0, 0.5},  {1200, 80.0, 0.5},   {600, 160.0, 0.99},  // window
        {1200, 8.0, 0.5},    {4000, 12.5, 0.5},  {2000, 25.0, 0.25},  {300, 50.0, 0.5},    // whole record
        {4000, 1.25, 0.5},   {4000, 2.5, 0.5},   {30, 100.0, 0.5},    {21, 3.0, 0.5},      // whole record
        // Ratios at or below 1: runs of samples share a point, and only the last one stands.
        {4000, 0.37, 0.5},   {2000, 0.999, 0.5}, {100000, 0.8, 0.5},  {73727, 1.0, 1.0},
        {5000, 1e-6, 0.5},
    };
    for (const Case& c : cases) {
        expect_matches_reference(random_record<std::uint16_t>(rng, c.len, 0, 255), c.x, c.f, "u16");
        expect_matches_reference(random_record<std::int16_t>(rng, c.len, -300, 300), c.x, c.f, "i16");
    }
}

TEST(SincInterpolate, ClippedNeighboursHoldFlatAndASmallStepRings) {
    std::vector<std::uint16_t> src(100, 255);
    for (std::size_t i = 50; i < src.size(); ++i) src[i] = (i < 55) ? 0 : (i < 60) ? 10 : 200;
    const double x = 8.0;
    qc::SincTaps taps;
    taps.build(x);
    std::vector<std::uint16_t> dst(qc::kSincWindow, 7);
    const std::size_t end = qc::sinc_interpolate(src.data(), 100, dst.data(), dst.size(), x, 0.5, taps);
    EXPECT_EQ(end, static_cast<std::size_t>(80 * 8));
    // src[10..49] = 255 are placed at 0, 8, ...: every point between is 255.
    for (std::size_t i = 0; i < 39 * 8; ++i) ASSERT_EQ(dst[i], 255) << i;
    // The 255 -> 0 step is filtered; 0 -> 0 (intervals 40..43) is flat, ringing or not.
    for (std::size_t i = 40 * 8; i < 44 * 8; ++i) ASSERT_EQ(dst[i], 0) << i;
    // 10 -> 200 (interval 49) rings below zero before it, kept as a 16-bit wrap.
    bool wrapped = false;
    for (std::size_t i = 44 * 8; i < 56 * 8; ++i) wrapped = wrapped || dst[i] > 60000;
    EXPECT_TRUE(wrapped);
    // Nothing at or after the end is written.
    for (std::size_t i = end; i < end + 50; ++i) ASSERT_EQ(dst[i], 7);
}

TEST(SincInterpolate, StaysInsideTheGivenBuffers) {
    // L = 595, x = 125, trigger at 100 %: first = 5, so the window moves right by five and
    // its last five placements lie past the record; they read its last sample.
    std::vector<std::uint16_t> src(595);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint16_t>(i % 200);
    qc::SincTaps taps;
    taps.build(125.0);
    const auto lay = qc::sinc_layout(595, 125.0, 1.0);
    ASSERT_EQ(lay.start, 10);
    ASSERT_EQ(lay.start + lay.placed - 1, 599);
    std::vector<std::uint16_t> full(qc::kSincWindow, 3);
    const std::size_t end = qc::sinc_interpolate(src.data(), 595, full.data(), full.size(), 125.0, 1.0, taps);
    EXPECT_LE(end, full.size());
    for (std::int64_t i = lay.placed - 6; i < lay.placed; ++i)
        EXPECT_EQ(full[static_cast<std::size_t>(static_cast<double>(i) * 125.0)], src[594]) << i;
    // A short destination: nothing beyond its capacity is touched (ASan watches).
    std::vector<std::uint16_t> small(1000, 3);
    qc::sinc_interpolate(src.data(), 595, small.data(), small.size(), 125.0, 1.0, taps);
    for (std::size_t i = 0; i < small.size(); ++i) ASSERT_EQ(small[i], full[i]) << i;
    // Zero-length records, negative or NaN factors write nothing.
    std::vector<std::uint16_t> guard(16, 9);
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 0, guard.data(), guard.size(), 125.0, 0.5, taps), 0u);
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 595, guard.data(), guard.size(), -1.0, 0.5, taps), 0u);
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 595, guard.data(), guard.size(), NAN, 0.5, taps), 0u);
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 595, guard.data(), guard.size(), 125.0, NAN, taps), 0u);
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 595, guard.data(), guard.size(), 125.0, 1e300, taps), 0u);
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 595, guard.data(), guard.size(), 1e300, 0.5, taps), 1u);
    for (auto v : guard) EXPECT_EQ(v, 9);
    // A factor of 0 places every real sample at point 0; the last one placed stands.
    EXPECT_EQ(qc::sinc_interpolate(src.data(), 595, guard.data(), guard.size(), 0.0, 0.5, taps), 0u);
    EXPECT_EQ(guard[0], src[584]);
    for (std::size_t i = 1; i < guard.size(); ++i) EXPECT_EQ(guard[i], 9);
}

TEST(SincLayout, FirstIndexBelowZeroMovesTheWindowOnlyWhenTestedSigned) {
    // L = 73727, x = 1, trigger at 100 %: first = -1, last = 73726. Unsigned, the first
    // index counts as large and the last one's test moves the window left by nine instead.
    const auto hard = qc::sinc_layout(73727, 1.0, 1.0, qc::WindowStartTest::Unsigned);
    const auto soft = qc::sinc_layout(73727, 1.0, 1.0, qc::WindowStartTest::Signed);
    EXPECT_EQ(hard.start, -10);
    EXPECT_EQ(soft.start, 10);
    EXPECT_EQ(hard.intervals, 73727);
    EXPECT_EQ(soft.intervals, 73727);
}

TEST(SincInterpolate, TooShortATableLeavesThePointsItHasNoRowFor) {
    std::mt19937 rng(7);
    auto src = random_record<std::uint16_t>(rng, 400, 1, 254);
    std::vector<double> table(3 * 21);
    qc::fill_sinc_table(4.0, table.data());
    qc::SincTaps taps;
    taps.assign(table.data(), 2);  // one row short for x = 4
    std::vector<std::uint16_t> dst(qc::kSincWindow, 0xBEEF);
    qc::sinc_interpolate(src.data(), 400, dst.data(), dst.size(), 4.0, 0.5, taps);
    EXPECT_EQ(dst[3], 0xBEEF);
    EXPECT_NE(dst[1], 0xBEEF);
    EXPECT_NE(dst[2], 0xBEEF);
}

}  // namespace
