// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/common/correct_sine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bit_hash.h"
#include "qv/common/sinc.h"

#if defined(QV_HAVE_QUADMATH)
#include <quadmath.h>
#endif

namespace qc = qv::common;
using qv::common::test::BitHash;
using qv::common::test::bits_of;

namespace {

// Every ratio the libraries build a sinc table for: QVSoftDll's insert factors (one and
// two channels) and QVHardDll's interpolation ratios of 5 ns to 200 ns per division. A
// host may hand dsoSFCalSinSheet any other ratio; its weights are then correctly rounded
// wherever correct_sine_is_certain holds, which the random cases below show is everywhere
// met in practice.
constexpr double kLibraryRatios[] = {1.25, 2.0, 2.5, 4.0,  5.0,   8.0,   10.0,  12.5,  16.0,
                                     20.0, 25.0, 40.0, 50.0, 80.0, 100.0, 125.0, 160.0, 250.0};

std::vector<double> library_table_arguments() {
    std::vector<double> out;
    for (const double ratio : kLibraryRatios)
        for (std::size_t c = 1; c <= qc::sinc_row_count(ratio); ++c)
            for (int k = -qc::kSincHalf; k <= qc::kSincHalf; ++k) out.push_back(qc::sinc_argument(ratio, c, k));
    return out;
}

TEST(CorrectSine, EveryArgumentOfTheLibrariesTablesIsFarFromARoundingBoundary) {
    const auto args = library_table_arguments();
    ASSERT_EQ(args.size(), 18795u);
    for (const double a : args) ASSERT_TRUE(qc::correct_sine_is_certain(a)) << std::hexfloat << a;
}

TEST(CorrectSine, SameBitsOnEveryPlatformForTheLibrariesTables) {
    // The correctly rounded values (the 113-bit reference confirms them, below): a
    // platform whose build computes any other bit fails here.
    BitHash h;
    for (const double a : library_table_arguments()) h.add(qc::correct_sine(a));
    EXPECT_EQ(h.value(), 0x19c3740c3b424897u);
}

TEST(CorrectSine, EdgesAndSymmetry) {
    EXPECT_EQ(bits_of(qc::correct_sine(0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(qc::correct_sine(-0.0)), bits_of(-0.0));
    EXPECT_EQ(qc::correct_sine(0x1p-600), 0x1p-600);
    EXPECT_TRUE(std::isnan(qc::correct_sine(NAN)));
    EXPECT_TRUE(std::isnan(qc::correct_sine(INFINITY)));
    EXPECT_FALSE(qc::correct_sine_is_certain(NAN));
    EXPECT_FALSE(qc::correct_sine_is_certain(2.0 * qc::kCorrectSineLimit));
    // Quadrant by quadrant, exact where the value is a double.
    EXPECT_EQ(qc::correct_sine(3.141592653589793 / 2), 1.0);
    EXPECT_EQ(qc::correct_sine(-3.141592653589793 / 2), -1.0);
    // sin(pi_double) is pi - pi_double, about 1.2246e-16: the reduction keeps its bits.
    EXPECT_EQ(qc::correct_sine(3.141592653589793), 0x1.1a62633145c07p-53);
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> any(-40.0, 40.0);
    for (int i = 0; i < 1000; ++i) {
        const double a = any(rng);
        ASSERT_EQ(qc::correct_sine(-a), -qc::correct_sine(a)) << a;
    }
}

#if defined(QV_HAVE_QUADMATH) && defined(__GLIBC__)

// The correctly rounded sine by a 113-bit evaluation, or NaN when that one is itself too
// close to a rounding boundary to decide.
double reference_sine(double a) {
    const __float128 s = sinq(static_cast<__float128>(a));
    const double nearest = static_cast<double>(s);
    const __float128 rest = s - static_cast<__float128>(nearest);
    const double half = (std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest)) * 0.5;
    const __float128 slack = fabsq(s) * static_cast<__float128>(0x1p-108);
    if (fabsq(fabsq(rest) - static_cast<__float128>(half)) <= slack) return NAN;
    return nearest;
}

double wide_error(double a) {
    const auto w = qc::correct_sine_detail::wide_sine(a);
    const __float128 s = sinq(static_cast<__float128>(a));
    return static_cast<double>(fabsq((static_cast<__float128>(w.hi) + w.lo - s) / s));
}

std::uint64_t ulps_apart(double a, double b) {
    const std::int64_t x = static_cast<std::int64_t>(bits_of(a));
    const std::int64_t y = static_cast<std::int64_t>(bits_of(b));
    return static_cast<std::uint64_t>(x > y ? x - y : y - x);
}

TEST(CorrectSine, EqualsTheWideReferenceOnTheLibrariesTablesWhereGlibcIsOffByOneUlpAtMost) {
    // glibc's sin is not correctly rounded everywhere (its bound is about 0.55 ulp): 2.36
    // misses on 49 of these arguments (8 magnitudes), one ulp each, as libquadmath and a
    // 200-bit evaluation both show. The weights follow the correctly rounded values.
    double worst = 0.0;
    int glibcMisses = 0;
    for (const double a : library_table_arguments()) {
        const double want = reference_sine(a);
        ASSERT_FALSE(std::isnan(want)) << std::hexfloat << a;
        ASSERT_EQ(bits_of(qc::correct_sine(a)), bits_of(want)) << std::hexfloat << a;
        const double glibc = std::sin(a);
        ASSERT_LE(ulps_apart(glibc, want), 1u) << std::hexfloat << a;
        glibcMisses += glibc != want;
        worst = std::max(worst, wide_error(a));
    }
    EXPECT_LT(worst, qc::kCorrectSineErrorBound);
    RecordProperty("glibc_misses", glibcMisses);
}

TEST(CorrectSine, CorrectlyRoundedOnRandomArgumentsWhereverItIsCertain) {
    std::mt19937_64 rng(2027);
    std::uniform_real_distribution<double> table(-40.0, 40.0);
    std::uniform_real_distribution<double> wide(-qc::kCorrectSineLimit, qc::kCorrectSineLimit);
    std::uniform_int_distribution<int> scale(-60, 0);
    int uncertain = 0;
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i) {
        double a = i % 4 == 0 ? wide(rng) : table(rng);
        if (i % 4 == 1) a = std::ldexp(a, scale(rng));
        const double want = reference_sine(a);
        if (std::isnan(want)) continue;
        worst = std::max(worst, wide_error(a));
        if (!qc::correct_sine_is_certain(a)) {
            ++uncertain;
            continue;
        }
        ASSERT_EQ(bits_of(qc::correct_sine(a)), bits_of(want)) << std::hexfloat << a;
    }
    EXPECT_LT(worst, qc::kCorrectSineErrorBound);
    EXPECT_EQ(uncertain, 0);
}

#endif

}  // namespace
