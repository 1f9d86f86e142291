// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "QVSoftDll.h"
#include "qv/common/correct_sine.h"
#include "capture_fixture.h"
#include "../../common/tests/sinc_reference.h"

using qv::soft::test::capture;
using qv::soft::test::ramp;

namespace {

// Runs the interpolation exports on small known records and checks the points they write and the
// points they leave alone. A test builds a settings record with capture, prepares a source, fills
// the destination with a marker value and then calls one method, so a stray or absent write shows
// as a changed or surviving marker. The sinc tests with a factor above 1 first fill the
// coefficient table with dsoSFCalSinSheet for that same factor, because the insert call reads it.
// The linear and sinc methods are also compared with plainly written reference loops. kWindow is
// the number of points at which the step and sinc outputs stop.
constexpr std::size_t kWindow = 73728;

TEST(InsertFactor, Table) {
    struct Case {
        std::uint16_t tb, mask;
        double x;
    };
    // The factor doubles through time base 6 when mask bits 0 and 1 are both set: 125 for masks 1
    // and 2, 250 for 3 and 0xF. Mask 0xC has two bits set but neither of those, so it stays at
    // 125. From time base 7 on, the factor is 1 for either mask.
    const Case cases[] = {
        {0, 1, 125}, {0, 3, 250}, {0, 0, 125}, {0, 2, 125}, {0, 0xF, 250}, {0, 0xC, 125}, {1, 1, 50},
        {1, 3, 100}, {2, 1, 25},  {2, 3, 50},  {3, 1, 12.5}, {3, 3, 25},   {4, 1, 5},     {4, 3, 10},
        {5, 1, 2.5}, {5, 3, 5},   {6, 1, 1.25}, {6, 3, 2.5}, {7, 1, 1},    {7, 3, 1},     {8, 3, 1},
        {65535, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(dsoSFGetInsertNum(c.tb, 1, c.mask), c.x) << c.tb << "/" << c.mask;
}

TEST(SinSheet, RowsWrittenFollowTheFactor) {
    struct Case {
        double x;
        std::size_t rows;
    };
    // A factor x needs ceil(x) - 1 rows of 21 coefficients, one for each point between two
    // samples: 12 for 12.5, none for 1.0. The marker 99.0 cannot be a coefficient, since sin(a) /
    // a never exceeds 1 in magnitude.
    for (const Case c : {Case{12.5, 12}, Case{1.25, 1}, Case{1.0, 0}, Case{250.0, 249}}) {
        std::vector<double> table(260 * 21, 99.0);
        EXPECT_EQ(dsoSFCalSinSheet(c.x, table.data()), 1);
        for (std::size_t i = 0; i < table.size(); ++i)
            ASSERT_EQ(table[i] != 99.0, i < c.rows * 21) << c.x << " entry " << i;
    }
    // Beyond the window: every row the caller's storage was sized for, ceil(x) - 1 of them.
    {
        const double x = 80000.0;
        std::vector<double> table(79999 * 21 + 21, 99.0);
        dsoSFCalSinSheet(x, table.data());
        // Row 79998 holds phase 79999 / x, and column 20 lies ten samples away from column 10,
        // hence the - 10. The comparison is for exact equality, so this argument must be computed
        // in an order that rounds as the library's does.
        const double a = 3.141592653589793 * (79999 / x - 10);
        EXPECT_EQ(table[79998 * 21 + 20], qv::common::correct_sine(a) / a);
        EXPECT_EQ(table[79999 * 21], 99.0);
    }
    // A factor whose table no memory could hold: nothing is written.
    for (double x : {1e300, std::numeric_limits<double>::infinity()}) {
        // With room for a single row, an attempt to fill the table would also run past this
        // storage.
        std::vector<double> table(21, 99.0);
        dsoSFCalSinSheet(x, table.data());
        for (double v : table) ASSERT_EQ(v, 99.0) << x;
    }
    std::vector<double> t(21);
    dsoSFCalSinSheet(1.25, t.data());
    const double a = 3.141592653589793 * (1 / 1.25);
    EXPECT_EQ(t[10], qv::common::correct_sine(a) / a);
    // A null table is accepted and still reports 1.
    EXPECT_EQ(dsoSFCalSinSheet(5.0, nullptr), 1);
}

TEST(StepMethod, WholeRecordRepeatsEachSample) {
    const auto src = ramp(4000);
    std::vector<std::uint16_t> dst(kWindow, 0xFFFF);
    const auto ctl = capture(4000, 50);
    EXPECT_EQ(dsoSFInsertDataStep(src.data(), dst.data(), 5.0, &ctl), 1);
    // 4000 * 5 = 20000 points fit in the window, so the record is expanded from its first sample:
    // dst[19999] is src[3999], and point 20000 keeps its marker.
    for (std::size_t i = 0; i < 20000; ++i) ASSERT_EQ(dst[i], src[i / 5]) << i;
    EXPECT_EQ(dst[20000], 0xFFFF);
}

TEST(StepMethod, WindowSpans) {
    struct Case {
        std::uint16_t percent;
        std::size_t first, last, written;
    };
    // Spans 12627..27371 (73725 points) and 25254..39999 (73730 points, stopped at 73728).
    for (const Case c : {Case{50, 12627, 27371, 73725}, Case{100, 25254, 39999, 73728}}) {
        std::vector<std::uint16_t> src(40000);
        // Each sample holds its own index, so a destination value tells which sample it came from.
        // The largest, 39999, stays clear of the 0xFFFF marker.
        for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint16_t>(i);
        std::vector<std::uint16_t> dst(kWindow + 8, 0xFFFF);
        const auto ctl = capture(40000, c.percent);
        dsoSFInsertDataStep(src.data(), dst.data(), 5.0, &ctl);
        EXPECT_EQ(dst[0], c.first);
        EXPECT_EQ(dst[c.written - 1], c.last);
        for (std::size_t i = 0; i < c.written; ++i) ASSERT_EQ(dst[i], c.first + i / 5) << i;
        for (std::size_t i = c.written; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xFFFF) << i;
    }
}

// With a factor below 1 the window spans more than the record: at 50 % its first index is
// trunc((294908 - 294912) * 0.5) = -2, and such a window writes nothing. At 0 % it starts at 0
// and runs to the end of the record: src[4i] for i < 73727.
TEST(StepMethod, WindowStartingBeforeTheRecordWritesNothing) {
    constexpr std::uint32_t kLen = 294908;  // L * 0.25 + 1 = 73728: the window case
    const std::vector<std::uint16_t> src(kLen, 7);
    for (const std::uint16_t percent : {std::uint16_t{0}, std::uint16_t{50}}) {
        std::vector<std::uint16_t> dst(kWindow, 0xFFFF);
        const auto ctl = capture(kLen, percent);
        dsoSFInsertDataStep(src.data(), dst.data(), 0.25, &ctl);
        // The source holds nothing but 7, so counting sevens counts the points written. At 0 % the
        // last point, i = 73727, would need src[294908], one past the end, and stays unwritten.
        const auto written = std::count(dst.begin(), dst.end(), 7);
        EXPECT_EQ(written, percent == 0 ? 73727 : 0) << percent;
    }
}

// The linear method written out plainly, loop by loop, for comparison.
void plain_linear(const std::uint16_t* src, std::uint16_t* dst, double x, const CaptureControl& ctl) {
    const std::int64_t L = ctl.recordLength;
    const int P = ctl.triggerPosPercent;
    std::int64_t t = P == 100 ? L - 1 : static_cast<std::int64_t>(static_cast<double>(P * L) * 0.01 + 1);
    // The lower limit comes first so that the upper one wins for short records: with L = 30 and P
    // = 50, t goes from 16 to 40 and then to 29, the last sample. In the other order t would end
    // at 40, outside the record.
    if (t < 40) t = 40;
    if (t > L - 1) t = L - 1;
    // D is the number of output points and c the point where src[t] is drawn. Time bases 0 to 4
    // stretch the output and place c by percentage: L = 1200 and P = 100 give D = 40960 and c =
    // 40959. Above 4, c is simply t.
    std::int64_t D = L, c = t;
    if (ctl.timeBase <= 4) {
        D = L + 39760;
        c = P == 100 ? D - 1 : static_cast<std::int64_t>(D * 0.01 * P);
    }
    int g = src[t];
    // Draws rightwards from the trigger. The + 1 adds the segment that is cut off at D, and past
    // the record's end h repeats the last sample, which gives a flat tail.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>((D - c) / x + 1); ++i) {
        const int h = t + i + 1 < L ? src[t + i + 1] : src[L - 1];
        const double s = (h - g) / x;
        // Each start is computed from i * x rather than accumulated, so fractions do not drift:
        // for x = 2.5 the segments start at c, c + 2, c + 5 and c + 7. The inner loop writes three
        // points, so the third point of the first segment is overwritten by the second segment's
        // start.
        const std::int64_t b = c + static_cast<std::int64_t>(i * x);
        for (std::int64_t j = 0; j < x; ++j) {
            if (b + j >= D) break;
            dst[b + j] = static_cast<std::uint16_t>(static_cast<std::int64_t>(j * s + g));
        }
        g = h;
    }
    // The rightward pass has moved g along, so the leftward pass has to start again from the
    // trigger sample.
    g = src[t];
    // There is no + 1 here, so whole segments are drawn and points left of the last one keep what
    // they held. For c = 40 and x = 2.5, 16 segments end at k = 39, which is dst[1].
    for (std::int64_t j = 0; j < static_cast<std::int64_t>(c / x); ++j) {
        const int l = t > j + 1 ? src[t - 1 - j] : src[0];
        const double s = (l - g) / x;
        for (std::int64_t m = 0; m < x; ++m) {
            const std::int64_t k = static_cast<std::int64_t>(j * x + m);
            if (k > c) break;
            dst[c - k] = static_cast<std::uint16_t>(static_cast<std::int64_t>(m * s + g));
        }
        g = l;
    }
    dst[0] = dst[1];
}

TEST(LinearMethod, MatchesThePlainLoops) {
    // The seed is fixed, but uniform_int_distribution may map it differently in each standard
    // library. The expected output is therefore computed from the same samples at run time.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> d(0, 255);
    struct Case {
        std::uint32_t len;
        std::uint16_t percent, tb;
        double x;
    };
    // The factor is passed directly and need not belong to the time base, which allows 0.3. The
    // last record has fewer than 41 samples and so reaches the upper limit on the trigger sample.
    const Case cases[] = {{1200, 50, 0, 125}, {1200, 0, 3, 12.5}, {1200, 100, 4, 5}, {4000, 37, 5, 2.5},
                          {500, 100, 6, 1.25}, {300, 10, 2, 0.3}, {300, 80, 6, 0.3}, {30, 50, 1, 7.0}};
    for (const Case& c : cases) {
        std::vector<std::uint16_t> src(c.len);
        for (auto& v : src) v = static_cast<std::uint16_t>(d(rng));
        const auto ctl = capture(c.len, c.percent, c.tb);
        const std::size_t D = c.tb <= 4 ? c.len + 39760 : c.len;
        // Both buffers start with the same marker, which no 8-bit sample equals, so a point
        // written by just one of the two shows as a difference.
        std::vector<std::uint16_t> want(D, 0x1234), got(D, 0x1234);
        plain_linear(src.data(), want.data(), c.x, ctl);
        dsoSFInsertDataLine(src.data(), got.data(), c.x, &ctl);
        EXPECT_EQ(got, want) << "L=" << c.len << " P=" << c.percent << " tb=" << c.tb << " x=" << c.x;
    }
}

TEST(LinearMethod, TriggerPinnedAt40WhenThePercentageIsZero) {
    const auto src = ramp(1200);
    // Time base 0..4: source sample 40 lands at output index 0, drawn to the right only.
    {
        const auto ctl = capture(1200, 0, 0);
        std::vector<std::uint16_t> dst(1200 + 39760, 0xAAAA);
        dsoSFInsertDataLine(src.data(), dst.data(), 125.0, &ctl);
        EXPECT_EQ(dst[125], src[41]);
        EXPECT_EQ(dst[2 * 125], src[42]);
        EXPECT_EQ(dst[1], 40);  // trunc(1 * (41 - 40) / 125 + 40)
        EXPECT_EQ(dst[0], dst[1]);
    }
    // Above 4: it stays at index 40 and trunc(40 / x) segments run to its left.
    {
        const auto ctl = capture(1200, 0, 5);
        std::vector<std::uint16_t> dst(1200, 0xAAAA);
        dsoSFInsertDataLine(src.data(), dst.data(), 2.5, &ctl);
        EXPECT_EQ(dst[40], src[40]);
        // Segment j starts at its right-hand end with the exact sample: j = 1 puts src[39] at
        // point 38, j = 2 puts src[38] at point 35. The loop stops at 15 because point 0 is filled
        // by the copy from dst[1].
        for (int j = 1; j < 16; ++j) EXPECT_EQ(dst[40 - static_cast<int>(j * 2.5)], src[40 - j]) << j;
        EXPECT_EQ(dst[0], dst[1]);
        for (auto v : dst) ASSERT_NE(v, 0xAAAA);
    }
}

TEST(LinearMethod, FullPercentagePinsTheLastSampleToTheLastPoint) {
    auto src = ramp(1000, 200);
    // The ramp stays below 200, so 250 identifies the last sample.
    src[999] = 250;
    for (std::uint16_t tb : {0, 4, 5}) {
        const auto ctl = capture(1000, 100, tb);
        const std::size_t D = tb <= 4 ? 1000 + 39760 : 1000;
        std::vector<std::uint16_t> dst(D + 4, 0xAAAA);
        dsoSFInsertDataLine(src.data(), dst.data(), dsoSFGetInsertNum(tb, 0, 1), &ctl);
        EXPECT_EQ(dst[D - 1], 250) << tb;
        for (std::size_t i = D; i < dst.size(); ++i) EXPECT_EQ(dst[i], 0xAAAA);  // never at or past D
    }
}

TEST(LinearMethod, DegenerateArgumentsDrawNoSegmentsButStillCopyTheSecondPoint) {
    const auto src = ramp(100);
    std::vector<std::uint16_t> dst(100 + 39760, 7);
    auto ctl = capture(100, 50, 5);
    for (double x : {0.0, -1.0, std::nan("")}) {
        // The 9 makes the copy from dst[1] to dst[0] visible. Both points then return to 7, so the
        // scan sees a uniform buffer and the next factor starts from the same state.
        dst[1] = 9;
        dsoSFInsertDataLine(src.data(), dst.data(), x, &ctl);
        EXPECT_EQ(dst[0], 9) << x;  // dst[0] = dst[1], and nothing else
        dst[0] = 7;
        dst[1] = 7;
        for (auto v : dst) ASSERT_EQ(v, 7) << x;
    }
    // An empty record at a fast time base still has D = 39760 points.
    const auto empty = capture(0, 50, 0);
    dst[1] = 9;
    dsoSFInsertDataLine(src.data(), dst.data(), 2.0, &empty);
    EXPECT_EQ(dst[0], 9);
    dst[0] = 7;
    dst[1] = 7;
    for (auto v : dst) ASSERT_EQ(v, 7);
    // A one-sample record: D = 1, dst[1] is neither read nor written.
    ctl.recordLength = 1;
    std::vector<std::uint16_t> one(1, 7);
    dsoSFInsertDataLine(src.data(), one.data(), 2.0, &ctl);
    EXPECT_EQ(one[0], src[0]);
    // A tiny factor ends (one point per segment; the repeated tail is written in one go).
    ctl = capture(100, 50, 0);
    // Counted segment by segment, the right side alone would take 19930 / 1e-9, about 2e13 steps.
    dsoSFInsertDataLine(src.data(), dst.data(), 1e-9, &ctl);
    EXPECT_EQ(dst[100 + 39760 - 1], src[99]);
}

TEST(SincMethod, BitIdenticalToThePlainFillThroughTheExport) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> d(0, 255);
    struct Case {
        std::uint32_t len;
        std::uint16_t percent;
        double x;
    };
    // The list covers both paths: 595 * 125 = 74375 points just exceed the window, while 4000 *
    // 12.5 = 50000 fit in it.
    for (const Case c : {Case{1200, 50, 125}, Case{1200, 0, 250}, Case{595, 100, 125}, Case{4000, 50, 12.5},
                         Case{1200, 30, 5}, Case{600, 70, 2.5}}) {
        std::vector<std::uint16_t> src(c.len);
        for (auto& v : src) v = static_cast<std::uint16_t>(d(rng));
        std::vector<double> table(300 * 21);
        dsoSFCalSinSheet(c.x, table.data());
        const auto ctl = capture(c.len, c.percent);
        std::vector<std::uint16_t> want(kWindow, 1), got(kWindow, 1);
        // The reference takes the trigger position as a fraction and needs the number of table
        // rows, which must match what dsoSFCalSinSheet wrote: 2 for a factor of 2.5.
        qv::common::reference::sinc_fill(src.data(), c.len, want.data(), c.x, c.percent * 0.01, table.data(),
                                         static_cast<std::size_t>(std::ceil(c.x)) - 1);
        EXPECT_EQ(dsoSFInsertDataSin(src.data(), got.data(), &ctl, c.x, table.data()), 1);
        EXPECT_EQ(got, want) << c.len << " " << c.percent << " " << c.x;
    }
}

TEST(SincMethod, WholeRecordPlacesSamplesTenOnwardsAndClipsFlat) {
    std::vector<std::uint16_t> src(100, 255);
    for (int i = 0; i < 100; ++i) src[i] = i < 50 ? 255 : static_cast<std::uint16_t>(100 + i);
    std::vector<double> table(4 * 21);
    dsoSFCalSinSheet(5.0, table.data());
    const auto ctl = capture(100, 50);
    std::vector<std::uint16_t> dst(kWindow, 3);
    dsoSFInsertDataSin(src.data(), dst.data(), &ctl, 5.0, table.data());
    for (int i = 0; i < 80; ++i) EXPECT_EQ(dst[5 * i], src[10 + i]);
    // src[49], the last 255, sits at point 5 * 39 = 195, so each gap before it lies between two
    // samples of 255. They stay flat even close to the drop to src[50] = 150.
    for (int i = 0; i < 5 * 39; ++i) EXPECT_EQ(dst[i], 255);  // 255 -> 255 held flat
    EXPECT_EQ(dst[400], 3);  // trunc(80 * 5) is not written
    // 20 samples or fewer: nothing placed, nothing filled.
    std::vector<std::uint16_t> none(kWindow, 3);
    const auto tiny = capture(20, 50);
    dsoSFInsertDataSin(src.data(), none.data(), &tiny, 5.0, table.data());
    for (auto v : none) ASSERT_EQ(v, 3);
}

// Points written for the whole record: the gaps end at trunc((L - 20) x), but below a factor of
// 1 the last sample placed can land on that point itself (trunc(80 * 0.3) = trunc(81 * 0.3)).
TEST(SincMethod, WholeRecordPointCount) {
    struct Case {
        std::uint32_t len;
        double x;
        std::size_t points;
    };
    const Case cases[] = {
        {100, 5.0, 400}, {100, 1.25, 100}, {101, 0.3, 25}, {100, 0.3, 24},
        {100, 0.5, 40},  {21, 0.3, 1},     {20, 0.3, 0},
    };
    // Four rows suffice for the largest factor here, 5.0; factors of 1 or less need none.
    std::vector<double> table(4 * 21);
    for (const Case& c : cases) {
        const std::vector<std::uint16_t> src(c.len, 7);
        dsoSFCalSinSheet(c.x, table.data());
        const auto ctl = capture(c.len, 50);
        std::vector<std::uint16_t> dst(kWindow, 0xABCD);
        dsoSFInsertDataSin(src.data(), dst.data(), &ctl, c.x, table.data());
        // The first surviving marker ends the written run, and the count below proves that nothing
        // after it was touched. For 21 samples at 0.3 the gaps end at trunc(0.3) = 0, yet src[10]
        // itself lands on point 0, giving one point.
        const auto end = std::find(dst.begin(), dst.end(), 0xABCD) - dst.begin();
        EXPECT_EQ(static_cast<std::size_t>(end), c.points) << c.len << " " << c.x;
        EXPECT_EQ(std::count(dst.begin() + end, dst.end(), 0xABCD), static_cast<std::ptrdiff_t>(kWindow) - end);
    }
}

TEST(SincMethod, ZeroFactorPlacesEveryRealSampleAtPointZero) {
    const auto src = ramp(100);
    const auto ctl = capture(100, 50);
    std::vector<double> table(21, 0.0);
    std::vector<std::uint16_t> dst(kWindow, 3);
    dsoSFInsertDataSin(src.data(), dst.data(), &ctl, 0.0, table.data());
    EXPECT_EQ(dst[0], src[89]);  // the last of src[10 .. 89] stands
    for (std::size_t i = 1; i < dst.size(); ++i) ASSERT_EQ(dst[i], 3) << i;
    // A negative factor would place samples before the buffer: nothing is written.
    std::vector<std::uint16_t> none(kWindow, 3);
    dsoSFInsertDataSin(src.data(), none.data(), &ctl, -2.0, table.data());
    for (auto v : none) ASSERT_EQ(v, 3);
}

// Time base 7 (factor 1) with a record one short of the window and the trigger at 100 %:
// the window's first source index is -1, so it moves right by 11 to src[10].
TEST(SincMethod, NegativeFirstIndexMovesTheWindowRight) {
    constexpr std::uint32_t kLen = 73727;
    std::vector<std::uint16_t> src(kLen);
    for (std::uint32_t i = 0; i < kLen; ++i) src[i] = static_cast<std::uint16_t>(i % 251);
    auto ctl = capture(kLen, 100, 7);
    // Factor 1 has no points between samples and so no table rows; the zeros merely provide a
    // valid pointer.
    std::vector<double> table(21, 0.0);
    std::vector<std::uint16_t> dst(kWindow, 3);
    dsoSFProcessInsertData(src.data(), dst.data(), &ctl, 2, 0, table.data(), 0);
    for (std::uint32_t i = 0; i + 10 < kLen; ++i) ASSERT_EQ(dst[i], src[10 + i]) << i;
    // Positions from L on read the last sample.
    for (std::size_t i = kLen - 10; i < kWindow; ++i) ASSERT_EQ(dst[i], src[kLen - 1]) << i;
}

TEST(ProcessInsertData, DispatchesByMethodWithTheTimeBaseFactor) {
    const auto src = ramp(4000);
    auto ctl = capture(4000, 50, 4);  // factor 5
    std::vector<double> table(4 * 21);
    dsoSFCalSinSheet(5.0, table.data());
    // Method 7 has no meaning of its own and must give the same output as method 2, the sinc fill.
    for (std::uint16_t method : {0, 1, 2, 7}) {
        // The linear method needs the most room at time base 4, 4000 + 39760 points; the step
        // method writes 4000 * 5 = 20000.
        std::vector<std::uint16_t> want(4000 + 39760, 0), got(4000 + 39760, 0);
        if (method == 0) dsoSFInsertDataStep(src.data(), want.data(), 5.0, &ctl);
        else if (method == 1) dsoSFInsertDataLine(src.data(), want.data(), 5.0, &ctl);
        else dsoSFInsertDataSin(src.data(), want.data(), &ctl, 5.0, table.data());
        dsoSFProcessInsertData(src.data(), got.data(), &ctl, method, 0, table.data(), 0);
        EXPECT_EQ(got, want) << method;
    }
}

}  // namespace
