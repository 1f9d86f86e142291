// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "QVHardDll.h"
#include "services_test_util.h"

namespace qv::hard::test {
namespace {

using MultimeterTest = UsbServicesTest;

// Checks the multimeter calls by exact request bytes, decoded readings and return values.
// Selecting a type sends five bytes, keeps the low byte of the type (0x0104 goes out as 4) and
// reads no reply; a reading sends a query and decodes the queued reply.
TEST_F(MultimeterTest, SelectSendsFiveBytes) {
    EXPECT_EQ(dsoSetDMMType(kDev, 0x0104), 1);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 5, 1, 0, 4}));
    EXPECT_TRUE(inst().ReadLengths().empty());
    inst().QueueWriteFailure();
    EXPECT_EQ(dsoSetDMMType(kDev, 4), 0);
}

TEST_F(MultimeterTest, ReadingDecodesDisplay) {
    inst().QueueReply(ReplyOf(12, {{3, 4}, {5, 0}, {6, 3}, {7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 2}}));
    double value = 0;
    std::int16_t function = 0, overRange = 5;
    EXPECT_EQ(dsoGetDMMData(kDev, &value, &function, &overRange), 1);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 5, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(value, 0.001234);
    EXPECT_EQ(function, 4);
    EXPECT_EQ(overRange, 0);

    // The digits 1, 0x0A, 2, 3 make 1023, as 0x0A counts as zero. An over-range reading still
    // delivers its value.
    inst().QueueReply(ReplyOf(12, {{3, 6}, {5, 1}, {6, 0xFF}, {7, 1}, {8, 0x0A}, {9, 2}, {10, 3}, {11, 3}}));
    EXPECT_EQ(dsoGetDMMData(kDev, &value, &function, &overRange), 1);
    EXPECT_EQ(value, -1023.0 * (1.0 / 0.1 * 1e3));
    EXPECT_EQ(function, 6);
    EXPECT_EQ(overRange, 1);
}

TEST_F(MultimeterTest, ShortReplyLeavesOutputsUntouched) {
    inst().QueueReply(ReplyOf(9, {{3, 4}, {7, 1}}));
    double value = 7.5;
    std::int16_t function = 9, overRange = 9;
    EXPECT_EQ(dsoGetDMMData(kDev, &value, &function, &overRange), 0);
    EXPECT_EQ(value, 7.5);
    EXPECT_EQ(function, 9);
    EXPECT_EQ(overRange, 9);
    // A null output is refused before sending, so the record still holds one request.
    EXPECT_EQ(dsoGetDMMData(kDev, nullptr, &function, &overRange), 0);
    EXPECT_EQ(chunks().size(), 1u);
}

}  // namespace
}  // namespace qv::hard::test
