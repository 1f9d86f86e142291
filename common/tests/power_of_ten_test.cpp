// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/common/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bit_hash.h"

namespace qc = qv::common;
using qv::common::test::BitHash;
using qv::common::test::bits_of;

namespace {

TEST(PowerOfTen, SameBitsOnEveryPlatform) {
    BitHash h;
    for (int e = qc::kSmallestPowerOfTen - 2; e <= qc::kLargestPowerOfTen + 2; ++e) h.add(qc::power_of_ten(e));
    EXPECT_EQ(h.value(), 0xbf0a01181ac5d5aeu);
}

TEST(PowerOfTen, ExactWhereTheDoubleHoldsItAndTheEndsOfTheRange) {
    double exact = 1.0;
    for (int e = 0; e <= 22; ++e, exact *= 10.0) EXPECT_EQ(qc::power_of_ten(e), exact) << e;
    EXPECT_EQ(qc::power_of_ten(-1), 0.1);
    EXPECT_EQ(qc::power_of_ten(-9), 1e-9);
    EXPECT_EQ(qc::power_of_ten(-323), 0x0.0000000000002p-1022);  // the subnormal 9.88e-324
    EXPECT_EQ(bits_of(qc::power_of_ten(-324)), bits_of(0.0));
    EXPECT_EQ(qc::power_of_ten(308), 0x1.1ccf385ebc8ap+1023);
    EXPECT_EQ(qc::power_of_ten(309), HUGE_VAL);
    EXPECT_EQ(qc::power_of_ten(21845), HUGE_VAL);
    EXPECT_EQ(qc::power_of_ten(-21845), 0.0);
}

TEST(PowerOfTen, TheTieAtTwentyThreeGoesToTheEvenNeighbour) {
    // 10^23 = 2^23 * 5^23 and 5^23 has 54 bits, the last one set: 10^23 lies exactly
    // half way between two doubles, and round-to-nearest takes the one with an even
    // significand, 99999999999999991611392.
    EXPECT_EQ(bits_of(qc::power_of_ten(23)) & 1u, 0u);
    EXPECT_EQ(qc::power_of_ten(23), 99999999999999991611392.0);
    EXPECT_EQ(std::nextafter(qc::power_of_ten(23), HUGE_VAL), 100000000000000008388608.0);
}

#if defined(__GLIBC__)
TEST(PowerOfTen, EqualsGlibcsPowAndStrtodExceptWherePowMisrounds) {
    for (int e = qc::kSmallestPowerOfTen - 30; e <= qc::kLargestPowerOfTen + 30; ++e) {
        const double p = qc::power_of_ten(e);
        // glibc's strtod reads decimal text correctly rounded.
        EXPECT_EQ(bits_of(p), bits_of(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr))) << e;
        const double glibc = std::pow(10.0, e);
        if (e == 23 || e == 210) {
            EXPECT_EQ(bits_of(glibc), bits_of(p) + 1) << e;  // one ulp above the nearest
        } else {
            EXPECT_EQ(bits_of(glibc), bits_of(p)) << e;
        }
    }
}
#endif

}  // namespace
