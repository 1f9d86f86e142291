// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/measurement_items.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::client {
namespace {

TEST(MeasurementItems, ThirteenNamedItemsInTableOrder) {
    ASSERT_EQ(MeasurementItems().size(), 13u);
    EXPECT_EQ(MeasurementItems()[0].key, "peak_to_peak");
    EXPECT_EQ(MeasurementItems()[1].unit, "Hz");
    EXPECT_EQ(MeasurementItems()[12].key, "standard_deviation");
    for (int i = 0; i < kMeasurementCount; ++i) {
        EXPECT_EQ(MeasurementItems()[i].bit, i) << "the bit is the item's column in the table";
        EXPECT_EQ(static_cast<int>(MeasurementItems()[i].id), i);
        EXPECT_FALSE(MeasurementItems()[i].definition.empty());
    }
}

TEST(MeasurementItems, UndeterminedOnlyWhereMinusOneCannotBeAReading) {
    double row[kMeasurementCount];
    for (double& v : row) v = -1.0;
    const MeasurementRow physical = ToPhysical(row, ChannelScale{5, 127, 0});
    EXPECT_TRUE(std::isnan(physical[1]));   // frequency
    EXPECT_TRUE(std::isnan(physical[0]));   // peak-to-peak
    EXPECT_TRUE(std::isnan(physical[12]));  // standard deviation
    EXPECT_DOUBLE_EQ(physical[3], -1.0);    // a minimum of -1 V is real
    EXPECT_DOUBLE_EQ(physical[9], -1.0);    // middle
}

TEST(MeasurementItems, VoltagesFollowTheProbeAndStepsBecomeVolts) {
    double row[kMeasurementCount] = {};
    row[0] = 2.0;   // peak-to-peak, V
    row[1] = 1e6;   // frequency
    row[10] = 0.7;  // rms
    row[12] = 32;   // standard deviation in sample steps: one division
    const MeasurementRow physical = ToPhysical(row, ChannelScale{5, 127, 1});  // 500 mV/div, x10
    EXPECT_DOUBLE_EQ(physical[0], 20.0);
    EXPECT_DOUBLE_EQ(physical[1], 1e6);
    EXPECT_DOUBLE_EQ(physical[10], 7.0);
    EXPECT_DOUBLE_EQ(physical[12], 5.0);
}

}  // namespace
}  // namespace qv::client
