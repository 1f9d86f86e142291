// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The 1-2-5 step at or above a value: on a step, between steps, across a
// decade, with the slack of a rounding, and for what has no step.
#include "one_two_five.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qvscope {
namespace {

TEST(OneTwoFive, TheSmallestStepAtOrAboveTheValue) {
    const struct {
        double value;
        double slack;
        double step;
    } cases[] = {
        {1.0, 0.0, 1.0},
        {1.01, 0.0, 2.0},
        {2.0, 0.0, 2.0},
        {2.5, 0.0, 5.0},
        {5.0, 0.0, 5.0},
        {5.5, 0.0, 10.0},
        {9.99, 0.0, 10.0},
        {0.0012, 0.0, 0.002},
        {0.3, 0.0, 0.5},
        {0.7, 0.0, 1.0},
        {12.5, 0.0, 20.0},
        {3.3e6, 0.0, 5e6},
        {2.0000000001, 0.0, 5.0},
        {2.0000000001, 1e-9, 2.0},  // a rounding above a step takes it
        {2.00001, 1e-9, 5.0},
        {0.0, 0.0, 1.0},
        {-3.0, 0.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(OneTwoFiveAtOrAbove(c.value, c.slack), c.step) << c.value << " slack " << c.slack;
    }
}

}  // namespace
}  // namespace qvscope
