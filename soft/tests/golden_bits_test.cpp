// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The numbers QVSoftDll computes, held to the same bits on every platform: fixed inputs
// from an integer generator through every export that computes, hashed over the output
// bytes and compared with values committed here. Linux, 64-bit and 32-bit Windows must
// all give these hashes; a platform's libm or x87 arithmetic leaking into a result
// shows as a changed hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "../../common/tests/bit_hash.h"
#include "QVSoftDll.h"
#include "capture_fixture.h"

namespace {

using qv::common::test::BitHash;
using qv::soft::test::capture;

constexpr std::size_t kSincWindowPoints = 73728;
constexpr std::size_t kWorkPoints = 1200 + 39760 + 73728;

// Codes from integers alone: a triangle around mid-scale, noise, and clipped runs at 0 and 255.
std::vector<std::uint16_t> golden_codes(std::size_t n, unsigned seed) {
    std::vector<std::uint16_t> v(n);
    unsigned x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        const int phase = static_cast<int>(i % 90);
        int s = 40 + (phase < 45 ? phase : 90 - phase) * 4 + static_cast<int>((x >> 16) % 7) - 3;
        if (i % 400 > 385) s = i % 400 > 392 ? 255 : 0;
        v[i] = static_cast<std::uint16_t>(s);
    }
    return v;
}

std::vector<std::int16_t> golden_signed(std::size_t n, unsigned seed) {
    std::vector<std::int16_t> v(n);
    unsigned x = seed;
    for (auto& s : v) {
        x = x * 1103515245u + 12345u;
        s = static_cast<std::int16_t>(static_cast<int>((x >> 12) % 2001) - 1000);
    }
    return v;
}

struct Setting {
    std::uint16_t timeBase;
    std::uint16_t mask;
    std::uint16_t percent;
    std::uint32_t length;
};

// The one- and two-channel time bases that interpolate, with the trigger early, central
// and late, and a long record that takes the window path at every factor.
std::vector<Setting> golden_settings() {
    std::vector<Setting> out;
    for (std::uint16_t tb = 0; tb <= 7; ++tb)
        for (const std::uint16_t mask : {1, 3})
            for (const std::uint16_t percent : {0, 37, 100}) out.push_back({tb, mask, percent, 1200});
    for (std::uint16_t tb = 0; tb <= 6; ++tb) out.push_back({tb, 1, 50, 30000});
    return out;
}

TEST(GoldenBits, SincTablesOfEveryFactorTheLibraryUsesAndSomeAHostMightPass) {
    BitHash factors, tables;
    std::vector<double> table;
    std::vector<double> ratios;
    for (std::uint16_t tb = 0; tb <= 9; ++tb)
        for (const std::uint16_t mask : {1, 2, 3}) {
            const double x = dsoSFGetInsertNum(tb, 0, mask);
            factors.add(x);
            ratios.push_back(x);
        }
    // The library's own factors: correct_sine_test proves every argument of their tables.
    const std::set<double> interpolating(ratios.begin(), ratios.end());
    EXPECT_EQ(interpolating, (std::set<double>{1.0, 1.25, 2.5, 5.0, 10.0, 12.5, 25.0, 50.0, 100.0, 125.0, 250.0}));
    for (const double x : {3.7, 33.3, 1.0001, 7.5, 199.99, 0.5}) ratios.push_back(x);
    for (const double x : ratios) {
        table.assign(300 * 21, 0.0);
        dsoSFCalSinSheet(x, table.data());
        tables.add_all(table.data(), table.size());
    }
    EXPECT_EQ(factors.value(), 0x487e8df556db4ceu);
    EXPECT_EQ(tables.value(), 0xda2f77e222f3f7b5u);
}

TEST(GoldenBits, EveryInterpolationMethodAndThePipeline) {
    BitHash step, line, sinc, process, insert;
    std::vector<double> table(300 * 21);
    for (const Setting& s : golden_settings()) {
        const auto src = golden_codes(s.length, s.timeBase * 31u + s.mask + s.percent);
        CaptureControl ctl = capture(s.length, s.percent, s.timeBase, s.mask);
        ctl.triggerSlope = s.percent == 37 ? 1 : 0;
        const double x = dsoSFGetInsertNum(s.timeBase, 0, s.mask);
        dsoSFCalSinSheet(x, table.data());
        std::vector<std::uint16_t> dst(kWorkPoints, 0);
        dsoSFInsertDataStep(src.data(), dst.data(), x, &ctl);
        step.add_all(dst.data(), dst.size());
        dst.assign(kWorkPoints, 0);
        dsoSFInsertDataLine(src.data(), dst.data(), x, &ctl);
        line.add_all(dst.data(), dst.size());
        dst.assign(kWorkPoints, 0);
        dsoSFInsertDataSin(src.data(), dst.data(), &ctl, x, table.data());
        sinc.add_all(dst.data(), kSincWindowPoints);
        for (const std::uint16_t method : {0, 1, 2}) {
            dst.assign(kWorkPoints, 0);
            dsoSFProcessInsertData(src.data(), dst.data(), &ctl, method, 0, table.data(), 0);
            process.add_all(dst.data(), dst.size());
        }
        for (const std::uint16_t method : {0, 2}) {
            std::int32_t positions[4] = {0, 0, 0, 0};
            std::vector<std::uint16_t> out(s.length, 0);
            for (const std::uint16_t channel : {0, 1}) {
                ctl.triggerSource = 0;
                dsoSFInsert(src.data(), out.data(), &ctl, method, channel, positions);
                insert.add_all(out.data(), out.size());
            }
            insert.add_all(positions, 4);
        }
    }
    EXPECT_EQ(step.value(), 0x6f0bbc97229c70a3u);
    EXPECT_EQ(line.value(), 0x711aa69773ab3420u);
    EXPECT_EQ(sinc.value(), 0xdcca3298b0095d9cu);
    EXPECT_EQ(process.value(), 0x268b691f384dbbbfu);
    EXPECT_EQ(insert.value(), 0x2db510344c050d2fu);
}

TEST(GoldenBits, TriggerSearchCopyAndChannelPositions) {
    BitHash found, copies, positions;
    std::vector<double> table(300 * 21);
    for (const Setting& s : golden_settings()) {
        const auto src = golden_codes(s.length, s.timeBase + 7u * s.percent);
        CaptureControl ctl = capture(s.length, s.percent, s.timeBase, s.mask);
        for (const std::int16_t slope : {0, 1}) {
            ctl.triggerSlope = slope;
            const double x = dsoSFGetInsertNum(s.timeBase, 0, s.mask);
            dsoSFCalSinSheet(x, table.data());
            std::vector<std::uint16_t> work(kWorkPoints, 0);
            dsoSFInsertDataSin(src.data(), work.data(), &ctl, x, table.data());
            const std::int32_t at = dsoSFFindTrigger(work.data(), nullptr, &ctl, x);
            found.add(at);
            found.add(dsoSFFindTriggerShake(src.data(), &ctl));
            std::vector<std::uint16_t> cut(s.length, 0);
            dsoSFFindTriggerCopy(work.data(), cut.data(), &ctl, at + static_cast<std::int32_t>(s.length));
            copies.add_all(cut.data(), cut.size());
        }
        for (const std::uint32_t model : {279u, 535u, 537u, 584u, 100u}) {
            std::int32_t p[4] = {1000, 2000, 3000, 4000};
            dsoGetSoftTriggerPos(s.timeBase, s.mask == 3 ? 1u : 0u, p, model);
            positions.add_all(p, 4);
            std::int32_t q[4] = {1000, 2000, 3000, 4000};
            dsoGetSoftTriggerPosNew(&ctl, q, model);
            positions.add_all(q, 4);
        }
    }
    EXPECT_EQ(found.value(), 0x41c49ead7b0eceb7u);
    EXPECT_EQ(copies.value(), 0x3bb5e082a652a714u);
    EXPECT_EQ(positions.value(), 0x32a7a2bbbecdf67au);
}

TEST(GoldenBits, RatesScreenMappingAndTheKnob) {
    BitHash rates, screen, knob;
    for (std::uint32_t tb = 0; tb <= 0xFFFF; ++tb)
        for (const std::uint16_t mask : {1, 2, 3})
            for (const std::uint16_t channel : {0, 1})
                rates.add(dsoSFGetSampleRate(static_cast<std::uint16_t>(tb), 0, mask, channel));
    for (int e = -12; e <= 3; ++e)
        for (const double m : {1.0, 2.0, 5.0, 2.5, 3.3}) rates.add(dsoSFGetFFTSa(m * std::ldexp(1.0, e * 3)));
    for (std::uint16_t tb = 0; tb <= 41; ++tb)
        for (std::uint16_t divisor = 0; divisor <= 300; divisor = static_cast<std::uint16_t>(divisor + 7))
            for (const std::uint16_t mode : {0, 1, 2}) rates.add(dsoSFGetMiniScopeFFTSa(tb, divisor, mode));

    const QVRect rects[] = {{0, 0, 799, 479}, {10, 20, 610, 275}, {5, 5, 5, 5}, {100, 300, 40, 10}};
    for (const QVRect& r : rects)
        for (std::uint16_t value = 0; value <= 300; value = static_cast<std::uint16_t>(value + 3)) {
            const QVPoint p = QVGetTracePoint(r, value, 0, static_cast<std::int16_t>(value % 40 - 20), value);
            screen.add(p);
            screen.add(QVGetTracePointIndex(r, QVPoint{value * 3 - 50, 0}, 1200 - value, 1200 + value, value % 101));
        }
    for (int y = -200; y <= 300; ++y)
        for (int x = -200; x <= 300; ++x) knob.add(QVPosConvertToScale(x, y));
    // The ray at exactly 3 pi / 4 (x - y = 1 below the centre) is where the last bit of
    // the arc tangent decides between 99 and 100.
    for (int y = 43; y < 30000; y += 97) knob.add(QVPosConvertToScale(y + 1, y));
    EXPECT_EQ(rates.value(), 0x3f3ca8017895920fu);
    EXPECT_EQ(screen.value(), 0x517966daff865cbeu);
    EXPECT_EQ(knob.value(), 0x433112fd248b3937u);
}

// The knob's position truncates (atan2(x - 43.5, 42.5 - y) * 100 / (2 pi) + 37.5) * 4 / 3.
// C libraries' atan2 differ in the last bit, which moves that value by about 1e-14: the
// result can differ only where the value lies that close to an integer. On the 3 pi / 4
// ray it is exactly 100 (covered above); everywhere else within +-32768 pixels every
// point keeps more than 1e-10 away from each step, so any atan2 within a few ulps gives
// the same position. Checked step by step: for each coordinate along the longer axis of
// the step's ray, the lattice points nearest that ray.
TEST(GoldenBits, KnobPositionsLieFarFromEveryStepWithinAScreen) {
    constexpr long kReach = 32768;
    const long double pi = 3.141592653589793238462643383279502884L;
    long double closest = 1.0L;
    for (int n = 1; n <= 99; ++n) {
        const long double angle = pi * (3 * n - 150) / 200.0L;
        const long double s = std::sin(angle), c = std::cos(angle);
        const bool alongB = std::fabs(c) >= std::fabs(s);
        for (long t = -kReach - 44; t <= kReach + 44; ++t) {
            const long double fixed = static_cast<long double>(t) + 0.5L;  // a half-integer coordinate
            if ((alongB ? fixed * c : fixed * s) < 0) continue;               // the ray's other half
            const long double other = alongB ? fixed * s / c : fixed * c / s;
            const long double base = std::floor(other - 0.5L) + 0.5L;
            for (int d = -1; d <= 2; ++d) {
                const long double a = alongB ? base + d : fixed;
                const long double b = alongB ? fixed : base + d;
                if (std::fabs(a + 43.5L) > kReach || std::fabs(42.5L - b) > kReach) continue;
                const long double v = (std::atan2(a, b) * (50.0L / pi) + 37.5L) * (4.0L / 3.0L);
                closest = std::min(closest, std::fabs(v - n));
            }
        }
    }
    EXPECT_GT(closest, 1e-10L);
}

TEST(GoldenBits, ChannelMathDecimationFftSourcePassFailAndSquareWaves) {
    BitHash math, chosen, fft, passFail, square, alternate;
    const auto a = golden_signed(5000, 1);
    const auto b = golden_signed(5000, 2);
    for (const std::uint16_t op : {0, 1, 2, 3, 4}) {
        std::vector<std::int16_t> out(5000, 0);
        math.add(dsoSFMathOperate(op, a.data(), b.data(), out.data(), 5000));
        math.add_all(out.data(), out.size());
    }
    const auto rec = golden_codes(5000, 3);
    for (const std::uint32_t n : {1u, 3u, 7u, 40u})
        for (const std::uint32_t m : {3u, 600u, 1201u}) {
            std::vector<std::uint16_t> out(m, 0);
            dsoSFChooseData(rec.data(), 5000, n, out.data(), m);
            chosen.add_all(out.data(), out.size());
        }
    for (const std::uint32_t centre : {300u, 1234u, 4700u}) {
        std::vector<std::uint16_t> out(600, 0);
        dsoSFGetFFTSrcData(rec.data(), centre, out.data());
        fft.add_all(out.data(), out.size());
    }
    for (const float h : {0.0f, 0.5f, 3.25f, 12.0f})
        for (const float v : {0.0f, 1.5f, 7.75f}) {
            std::vector<std::int16_t> mask(2 * 5000, 0);
            dsoSFCalPassFailData(a.data(), 5000, mask.data(), h, v);
            passFail.add_all(mask.data(), mask.size());
            passFail.add(dsoSFPassFail(mask.data(), b.data(), 5000));
        }
    std::vector<std::uint16_t> levels(3000);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint16_t>(i / 9 % 2 == 0 ? 40 : 200);
    square.add(dsoAdjustSquareWave(levels.data(), 3000));
    square.add_all(levels.data(), levels.size());
    for (const std::uint16_t percent : {0, 33, 100}) {
        std::vector<std::uint16_t> out(5000, 0);
        dsoSFProcessALTData(out.data(), rec.data(), rec.data() + 2500, 2500, percent, 0);
        alternate.add_all(out.data(), out.size());
        dsoSFProcessALTData4CH(out.data(), rec.data(), rec.data() + 1250, rec.data() + 2500, rec.data() + 3750, 1250,
                               percent, 0);
        alternate.add_all(out.data(), out.size());
    }
    EXPECT_EQ(math.value(), 0x7a16beba9d509181u);
    EXPECT_EQ(chosen.value(), 0xc25255d450e7d95bu);
    EXPECT_EQ(fft.value(), 0xcb8ec552e8c7696cu);
    EXPECT_EQ(passFail.value(), 0x794910d3fea7e66fu);
    EXPECT_EQ(square.value(), 0xd32289fed173a4u);
    EXPECT_EQ(alternate.value(), 0x1434e2278858750au);
}

}  // namespace
