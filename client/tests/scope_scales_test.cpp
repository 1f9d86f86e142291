// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/scope_scales.h"

#include <gtest/gtest.h>

#include <limits>

namespace qv::client {
namespace {

// Checks the arithmetic between scope settings and physical units: volts and time steps to and
// from their indexes, samples to volts, and volts to trigger levels. A ChannelScale carries the
// volts index, the vertical position and the probe index that these conversions share. One
// division is 32 steps, and trigger levels count downwards as the voltage rises, opposite to
// samples.
TEST(ScopeScales, VoltsAndTimeStepsFollowOneTwoFive) {
    const double volts[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
    for (int i = 0; i <= kHighestVoltsIndex; ++i) {
        // The tolerance scales with the step, so the small values are held as tightly as the large
        // ones.
        EXPECT_NEAR(VoltsPerDivision(i), volts[i], volts[i] * 1e-12) << i;
        EXPECT_EQ(VoltsIndexOf(volts[i]), i);
    }
    const double seconds[] = {5e-9, 10e-9, 20e-9, 50e-9, 100e-9, 200e-9, 500e-9, 1e-6, 2e-6, 5e-6};
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(SecondsPerDivision(i), seconds[i], seconds[i] * 1e-12) << i;
        EXPECT_EQ(TimeIndexOf(seconds[i]), i);
    }
    EXPECT_EQ(TimeIndexOf(100.0), kHighestTimeIndex);
}

TEST(ScopeScales, ValuesBetweenStepsHaveNoIndex) {
    EXPECT_FALSE(VoltsIndexOf(0.3));
    EXPECT_FALSE(VoltsIndexOf(50.0));
    EXPECT_FALSE(VoltsIndexOf(0.005));
    EXPECT_FALSE(TimeIndexOf(3e-6));
    EXPECT_FALSE(TimeIndexOf(2e-9));
}

TEST(ScopeScales, SamplesBecomeVoltsAroundTheChannelZero) {
    // 500 mV/div, position 127: 0 V at sample 128, 32 steps per division.
    const ChannelScale scale{5, 127, 0};
    EXPECT_DOUBLE_EQ(SampleToVolts(160, scale), 0.5);
    EXPECT_DOUBLE_EQ(SampleToVolts(128, scale), 0.0);
    EXPECT_DOUBLE_EQ(SampleToVolts(0, scale), -2.0);
    // Interpolation may ring below the 8-bit range: still a plain line.
    EXPECT_DOUBLE_EQ(SampleToVolts(-32, scale), -2.5);
}

TEST(ScopeScales, ProbeMultipliesAtTheTip) {
    EXPECT_DOUBLE_EQ(SampleToVolts(160, ChannelScale{5, 127, 1}), 5.0);
    // Probe index 3 is x1000: 0.5 V at the input is 500 V at the tip.
    EXPECT_DOUBLE_EQ(SampleToVolts(160, ChannelScale{5, 127, 3}), 500.0);
    EXPECT_DOUBLE_EQ(ProbeFactor(2), 100.0);
    // An index outside the table leaves the voltage unscaled.
    EXPECT_DOUBLE_EQ(ProbeFactor(77), 1.0);
}

TEST(ScopeScales, TriggerLevelRoundTripsAndRefusesOffScreen) {
    const ChannelScale scale{6, 127, 0};  // 1 V/div
    EXPECT_EQ(TriggerLevelForVolts(0.0, scale), 127);
    // Half a division is 16 steps, and 127 - 16 = 111.
    EXPECT_EQ(TriggerLevelForVolts(0.5, scale), 111);
    EXPECT_DOUBLE_EQ(TriggerLevelToVolts(111, scale), 0.5);
    EXPECT_EQ(TriggerLevelForVolts(TriggerLevelToVolts(0, scale), scale), 0);
    EXPECT_EQ(TriggerLevelForVolts(TriggerLevelToVolts(255, scale), scale), 255);
    // 4.1 V is 131.2 steps, and 127 - 131.2 falls below 0. For -4.1 V the sum is 258.2, above 255.
    EXPECT_FALSE(TriggerLevelForVolts(4.1, scale));
    EXPECT_FALSE(TriggerLevelForVolts(-4.1, scale));
}

TEST(ScopeScales, ClampedTriggerLevelTakesTheEdgeOffScreen) {
    const ChannelScale scale{6, 127, 0};  // 1 V/div
    EXPECT_EQ(ClampedTriggerLevelForVolts(0.5, scale), 111);
    EXPECT_EQ(ClampedTriggerLevelForVolts(4.1, scale), 0) << "above the screen";
    EXPECT_EQ(ClampedTriggerLevelForVolts(-4.1, scale), 255) << "below the screen";
    // Converting an infinity straight to an integer is undefined in C++, so the ends need a test
    // of their own.
    EXPECT_EQ(ClampedTriggerLevelForVolts(std::numeric_limits<double>::infinity(), scale), 0);
    EXPECT_EQ(ClampedTriggerLevelForVolts(-std::numeric_limits<double>::infinity(), scale), 255);
}

}  // namespace
}  // namespace qv::client
