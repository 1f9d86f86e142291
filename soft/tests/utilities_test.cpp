// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "QVSoftDll.h"

namespace {

using U = std::vector<std::uint16_t>;
using S = std::vector<std::int16_t>;

TEST(AltMerge, TwoRecords) {
    const U a = {1, 2, 3, 4}, b = {11, 12, 13, 14};
    struct Case {
        std::uint16_t percent;
        U want;
    };
    for (const Case& c : {Case{50, {2, 12, 3, 13}}, Case{0, {1, 11, 2, 12}}, Case{100, {3, 13, 4, 14}},
                          Case{75, {12, 3, 13, 4}}, Case{250, {3, 13, 4, 14}}}) {
        U out(4, 0);
        EXPECT_EQ(dsoSFProcessALTData(out.data(), a.data(), b.data(), 4, c.percent, 0), 1);
        EXPECT_EQ(out, c.want) << c.percent;
    }
    U untouched(1, 9);
    dsoSFProcessALTData(untouched.data(), a.data(), b.data(), 0, 50, 0);
    EXPECT_EQ(untouched[0], 9);
}

TEST(AltMerge, FourRecords) {
    const U a = {1, 2, 3, 4}, b = {11, 12, 13, 14}, c = {21, 22, 23, 24}, d = {31, 32, 33, 34};
    U out(4);
    dsoSFProcessALTData4CH(out.data(), a.data(), b.data(), c.data(), d.data(), 4, 50, 0);
    EXPECT_EQ(out, (U{22, 32, 3, 13}));  // s = 3 * 2: the trigger sample M[4 * 2] lands at out[2]
    dsoSFProcessALTData4CH(out.data(), a.data(), b.data(), c.data(), d.data(), 4, 100, 0);
    EXPECT_EQ(out, (U{4, 14, 24, 34}));  // s = 3 * 4
    dsoSFProcessALTData4CH(out.data(), a.data(), b.data(), c.data(), d.data(), 4, 101, 0);
    EXPECT_EQ(out, (U{4, 14, 24, 34}));
}

TEST(ScreenMap, TracePoint) {
    const QVRect r{0, 10, 500, 265};  // 255 high: one unit per code
    EXPECT_EQ(QVGetTracePoint(r, 42, 0, 0, 0).x, 42);
    EXPECT_EQ(QVGetTracePoint(r, 42, 0, 0, 0).y, 10);
    EXPECT_EQ(QVGetTracePoint(r, 42, 0, 0, 255).y, 265);
    EXPECT_EQ(QVGetTracePoint(r, 42, 0, 28, 128).y, 110);
    EXPECT_EQ(QVGetTracePoint(r, 42, 0, 200, 100).y, -90);  // signed difference
    EXPECT_EQ(QVGetTracePoint(QVRect{0, 0, 0, 510}, 0, 0, 0, 100).y, 200);
    // 100 high: 3 codes are 1.18 units, truncated toward zero on both sides.
    EXPECT_EQ(QVGetTracePoint(QVRect{0, 0, 0, 100}, 0, 0, 0, 3).y, 1);
    EXPECT_EQ(QVGetTracePoint(QVRect{0, 0, 0, 100}, 0, 0, 3, 0).y, -1);
    // Beyond the 32-bit range y takes its nearest end (about +1.5e12 and -5.1e11 here).
    const QVRect huge{0, -2000000000, 0, 2000000000};
    EXPECT_EQ(QVGetTracePoint(huge, 0, 0, -32768, 65535).y, 2147483647);
    EXPECT_EQ(QVGetTracePoint(huge, 0, 0, 32767, 0).y, -2147483647 - 1);
}

TEST(ScreenMap, TracePointIndex) {
    const QVRect r{100, 0, 600, 0};
    EXPECT_EQ(QVGetTracePointIndex(r, QVPoint{350, 0}, 1000, 3000, 50), 500 + 1000);
    EXPECT_EQ(QVGetTracePointIndex(r, QVPoint{50, 0}, 1000, 3000, 0), 0);       // clamped left
    EXPECT_EQ(QVGetTracePointIndex(r, QVPoint{900, 0}, 1000, 1000, 0), 1000);   // clamped right
    // length < shown: the unsigned difference is huge.
    EXPECT_EQ(QVGetTracePointIndex(r, QVPoint{100, 0}, 10, 0, 0), 0);
    EXPECT_EQ(QVGetTracePointIndex(QVRect{5, 0, 5, 0}, QVPoint{5, 0}, 100, 100, 0), 0);
    // right < left: every x ends at right, the ratio is 1.
    for (const int x : {0, 7, 20})
        EXPECT_EQ(QVGetTracePointIndex(QVRect{10, 0, 5, 0}, QVPoint{x, 0}, 100, 200, 50), 150) << x;
    // 4e9 + 1 does not fit: the nearest end.
    EXPECT_EQ(QVGetTracePointIndex(QVRect{0, 0, 1, 0}, QVPoint{1, 0}, 4000000000u, 4000000001u, 100), 2147483647);
}

TEST(ScreenMap, ScaleKnob) {
    struct Case {
        int x, y, v;
    };
    for (const Case c : {Case{44, 0, 50}, Case{87, 42, 83}, Case{0, 42, 16}, Case{44, 80, 100}, Case{43, 80, 0}})
        EXPECT_EQ(QVPosConvertToScale(c.x, c.y), c.v) << c.x << "," << c.y;
}

TEST(SampleRate, Table) {
    struct Case {
        std::uint16_t tb, mask, ch;
        std::uint32_t rate;
    };
    const Case cases[] = {
        {0, 1, 0, 1000000000}, {6, 1, 0, 1000000000}, {7, 1, 0, 199999999}, {8, 1, 0, 99999999},
        {9, 1, 0, 49999999},   {10, 1, 0, 20000000},  {7, 3, 0, 500000000}, {7, 3, 1, 500000000},
        {8, 3, 1, 99999999},   {0, 1, 1, 0},          {0, 2, 0, 0},         {0, 0xF, 2, 0},
        {6, 0xD, 0, 1000000000},  // bits 2, 3 do not count
        {65534, 1, 0, 0},           // T = 1e21845 * 2 ns is infinite
        {65535, 1, 0, 4294967295},  // index + 1 wraps to 0: T = 1 ns, 1e11 does not fit
    };
    for (const Case& c : cases) EXPECT_EQ(dsoSFGetSampleRate(c.tb, 0, c.mask, c.ch), c.rate) << c.tb << " " << c.mask;
}

TEST(SampleRate, FftRates) {
    EXPECT_EQ(dsoSFGetFFTSa(1e-3), 100 / 1e-3);
    EXPECT_EQ(dsoSFGetFFTSa(0.0), 0.0);
    EXPECT_EQ(dsoSFGetFFTSa(-1.0), 0.0);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(3, 0, 2), 0.0);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(3, 4, 0), 600000.0);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(3, 4, 2), 480000.0);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(21, 1, 1), 37037.0);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(40, 1, 0), 0.02);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(41, 1, 0), 0.0);
    EXPECT_EQ(dsoSFGetMiniScopeFFTSa(16, 65535, 2), 1200000.0 / 65536.0);  // no 16-bit wrap to 0
}

TEST(ChannelMath, Operations) {
    const S a = {100, 32767, -32768, 7, -7, 5};
    const S b = {50, 1, 1, 0, 2, -1};
    S out(6);
    EXPECT_EQ(dsoSFMathOperate(0, a.data(), b.data(), out.data(), 6), 1);
    EXPECT_EQ(out, (S{150, -32768, -32767, 7, -5, 4}));
    dsoSFMathOperate(1, a.data(), b.data(), out.data(), 6);
    EXPECT_EQ(out, (S{50, 32766, 32767, 7, -9, 6}));
    dsoSFMathOperate(2, a.data(), b.data(), out.data(), 6);
    EXPECT_EQ(out, (S{500, 3276, -3276, 0, -1, 0}));
    dsoSFMathOperate(3, a.data(), b.data(), out.data(), 6);
    EXPECT_EQ(out, (S{2, 32767, -32768, 7, -3, -5}));
    S keep(6, 1);
    EXPECT_EQ(dsoSFMathOperate(4, a.data(), b.data(), keep.data(), 6), 0);
    EXPECT_EQ(keep, S(6, 1));
    const S m = {-32768};
    const S n1 = {-1};
    dsoSFMathOperate(3, m.data(), n1.data(), keep.data(), 1);
    EXPECT_EQ(keep[0], -32768);  // 32768 wraps
}

TEST(ChooseData, PairsInOrderOfOccurrence) {
    const U s = {5, 9, 1, 5, /**/ 7, 2, 8, 7, /**/ 4, 4, 4, 4};
    U out(5, 0xEEEE);
    EXPECT_EQ(dsoSFChooseData(s.data(), 12, 4, out.data(), 5), 1);
    EXPECT_EQ(out, (U{9, 1, 2, 8, 8}));  // the fourth repeated as the fifth
    U flat(2);
    dsoSFChooseData(s.data(), 12, 4, flat.data(), 2);
    EXPECT_EQ(flat, (U{9, 1}));
    U eq(6);
    dsoSFChooseData(s.data() + 8, 4, 4, eq.data(), 2);
    EXPECT_EQ(eq[0], 4);
    EXPECT_EQ(eq[1], 4);
}

TEST(ChooseData, EndsOfTheRecordAndOfTheOutput) {
    const U s = {5, 9, 1, 5, 7, 2};
    // The second group is cut at count; the third would start past it and ends the output.
    U out(7, 0xEEEE);
    dsoSFChooseData(s.data(), 6, 4, out.data(), 7);
    EXPECT_EQ(out, (U{9, 1, 7, 2, 0xEEEE, 0xEEEE, 0xEEEE}));
    // m = 1: no pair to repeat, nothing written.
    U one(1, 0xEEEE);
    dsoSFChooseData(s.data(), 6, 4, one.data(), 1);
    EXPECT_EQ(one[0], 0xEEEE);
    // Empty record: nothing.
    U none(4, 0xEEEE);
    dsoSFChooseData(s.data(), 0, 4, none.data(), 4);
    EXPECT_EQ(none, U(4, 0xEEEE));
    // n = 0: every group starts at 0 and holds samples[0] alone.
    U zero(5, 0xEEEE);
    dsoSFChooseData(s.data(), 6, 0, zero.data(), 5);
    EXPECT_EQ(zero, U(5, 5));
}

TEST(FftSource, Window) {
    U s(900);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint16_t>(i);
    U out(600, 0);
    EXPECT_EQ(dsoSFGetFFTSrcData(s.data(), 299, out.data()), 0);
    EXPECT_EQ(out, U(600, 0));
    EXPECT_EQ(dsoSFGetFFTSrcData(s.data(), 300, out.data()), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[599], 599);
    // Centre 600 of a 900-sample record: exactly the last sample is read.
    EXPECT_EQ(dsoSFGetFFTSrcData(s.data(), 600, out.data()), 1);
    EXPECT_EQ(out[599], 899);
}

// The mask widening written as the plain nested loops.
S plain_mask(const S& s, float h, float vt) {
    const std::uint32_t count = static_cast<std::uint32_t>(s.size());
    const int w = static_cast<int>(static_cast<double>(h) * 100);
    const int v = static_cast<int>(static_cast<double>(vt) * 31);
    S U(count), L(count), m(2 * count);
    for (std::uint32_t i = 0; i < count; ++i) {
        U[i] = static_cast<std::int16_t>(s[i] + v);
        L[i] = static_cast<std::int16_t>(s[i] - v);
        m[2 * i] = U[i];
        m[2 * i + 1] = L[i];
    }
    for (std::uint32_t k = 0; k < count; ++k)
        for (std::uint32_t d = 1; d < static_cast<std::uint32_t>(w) && (k + d <= count - 1 || d <= k); ++d) {
            if (k + d <= count - 1) {
                m[2 * (k + d)] = std::max(m[2 * (k + d)], U[k]);
                m[2 * (k + d) + 1] = std::min(m[2 * (k + d) + 1], L[k]);
            }
            if (d + 1 <= k) {
                m[2 * (k - d)] = std::max(m[2 * (k - d)], U[k]);
                m[2 * (k - d - 1) + 1] = std::min(m[2 * (k - d - 1) + 1], L[k - 1]);
            }
        }
    return m;
}

TEST(PassFail, MaskMatchesThePlainWideningOnRandomRecords) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> d(-200, 200);
    struct Case {
        std::uint32_t count;
        float h, v;
    };
    for (const Case c : {Case{50, 0.0f, 0.5f}, Case{50, 0.01f, 0.5f}, Case{50, 0.05f, 1.0f}, Case{200, 0.2f, 0.1f},
                         Case{30, -0.01f, 0.2f}, Case{1, 0.5f, 0.5f}, Case{2, 0.5f, 0.0f}, Case{64, 1.0f, 1057.0f}}) {
        S s(c.count);
        for (auto& x : s) x = static_cast<std::int16_t>(d(rng));
        S got(2 * c.count, 0x5555);
        EXPECT_EQ(dsoSFCalPassFailData(s.data(), c.count, got.data(), c.h, c.v), 1);
        EXPECT_EQ(got, plain_mask(s, c.h, c.v)) << c.count << " " << c.h << " " << c.v;
    }
}

TEST(PassFail, EdgesOfTheWidening) {
    // w = 3: each limit spreads two points each way, except that the upper limit of point 0
    // is never reached backward and the last point's lower limit never spreads.
    const S s = {0, 0, 50, 0, 0, -50};
    S m(12);
    dsoSFCalPassFailData(s.data(), 6, m.data(), 0.035f, 0.0f);
    EXPECT_EQ(m[0], 0);     // upper(0), although the 50 is two points away
    EXPECT_EQ(m[2], 50);    // upper(1)
    EXPECT_EQ(m[8], 50);    // upper(4)
    EXPECT_EQ(m[7], 0);     // lower(3), although the -50 is two points away
    EXPECT_EQ(m[9], 0);     // lower(4)
    EXPECT_EQ(m[11], -50);  // lower(5)
    // A float tolerance of 0.03 is 2.9999... divisions: w = 2, one point each way.
    dsoSFCalPassFailData(s.data(), 6, m.data(), 0.03f, 0.0f);
    EXPECT_EQ(m[8], 0);
    EXPECT_EQ(m[6], 50);
}

TEST(PassFail, Test) {
    const S mask = {10, -10, 10, -10, 10, -10};
    const S onLimits = {10, -10, 0};
    EXPECT_EQ(dsoSFPassFail(mask.data(), onLimits.data(), 3), 1);
    const S out = {0, 11, 0};
    EXPECT_EQ(dsoSFPassFail(mask.data(), out.data(), 3), 0);
    const S below = {0, 0, -11};
    EXPECT_EQ(dsoSFPassFail(mask.data(), below.data(), 3), 0);
    EXPECT_EQ(dsoSFPassFail(mask.data(), below.data(), 2), 1);
}

TEST(SquareWave, CleanStepBecomesARamp) {
    U s = {10, 10, 10, 10, 40, 40, 40, 40, 40};
    EXPECT_EQ(dsoAdjustSquareWave(s.data(), 9), 9u);
    EXPECT_EQ(s, (U{10, 10, 10, 20, 30, 40, 40, 40, 40}));
    // Falling, then a rising step whose lower level counts 30 only at 6, 7, 8 (the step
    // sample and the skipped one excluded): three, enough.
    U t = {90, 90, 90, 90, 30, 30, 30, 30, 30, 90, 90, 90, 90, 90};
    dsoAdjustSquareWave(t.data(), 14);
    EXPECT_EQ(t, (U{90, 90, 90, 70, 50, 30, 30, 30, 50, 70, 90, 90, 90, 90}));
    // One sample less at the lower level: a run of two, the second step stays as it is.
    U u = {90, 90, 90, 90, 30, 30, 30, 30, 90, 90, 90, 90, 90};
    dsoAdjustSquareWave(u.data(), 13);
    EXPECT_EQ(u, (U{90, 90, 90, 70, 50, 30, 30, 30, 90, 90, 90, 90, 90}));
}

TEST(SquareWave, StopsAndEnds) {
    // A one-sample level stops at once.
    U glitch = {10, 10, 10, 10, 40, 10, 10, 40, 40, 40, 40};
    EXPECT_EQ(dsoAdjustSquareWave(glitch.data(), 11), 11u);
    EXPECT_EQ(glitch, (U{10, 10, 10, 10, 40, 10, 10, 40, 40, 40, 40}));
    // A step on the last sample: nothing past the end is read (ASan), nothing written.
    std::vector<std::uint16_t> last = {10, 10, 10, 10, 40};
    EXPECT_EQ(dsoAdjustSquareWave(last.data(), 5), 5u);
    EXPECT_EQ(last, (U{10, 10, 10, 10, 40}));
    // Step held two samples then gone: the ramp is written and the pass stops.
    U brief = {10, 10, 10, 10, 40, 40, 10, 10, 10};
    EXPECT_EQ(dsoAdjustSquareWave(brief.data(), 9), 9u);
    EXPECT_EQ(brief, (U{10, 10, 10, 20, 30, 40, 10, 10, 10}));
    EXPECT_EQ(dsoAdjustSquareWave(brief.data(), 0), 0u);
    // A step at one of the last three samples is never ramped, even onto a level that holds
    // to the end; one sample more and it is.
    U nearEnd = {10, 10, 10, 10, 40, 40, 40};
    dsoAdjustSquareWave(nearEnd.data(), 7);
    EXPECT_EQ(nearEnd, (U{10, 10, 10, 10, 40, 40, 40}));
    U room = {10, 10, 10, 10, 40, 40, 40, 40};
    dsoAdjustSquareWave(room.data(), 8);
    EXPECT_EQ(room, (U{10, 10, 10, 20, 30, 40, 40, 40}));
    dsoAdjustADC(1, 2);
}

}  // namespace
