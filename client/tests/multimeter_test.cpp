// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/multimeter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv::client {
namespace {

std::string Line(const DmmReading& reading, DmmFormat format) {
    std::ostringstream out;
    WriteDmmReading(reading, format, out);
    return out.str();
}

TEST(DmmOutput, SignUnitAndPrefixInEachFormat) {
    const DmmReading reading{1.5, 0, -0.001234, false};
    EXPECT_EQ(Line(reading, DmmFormat::kText), "DC voltage  -1.234 mV\n");
    EXPECT_EQ(Line(reading, DmmFormat::kCsv), "1.5,0,dcv,-0.001234,V,0\n");
    EXPECT_EQ(Line(reading, DmmFormat::kJson),
              "{\"time_s\":1.5,\"function\":0,\"name\":\"dcv\",\"value\":-0.001234,\"unit\":\"V\",\"over_range\":false}\n");
}

TEST(DmmOutput, OverRangeHasNoNumber) {
    const DmmReading reading{0.0, 4, 1023.0, true};
    EXPECT_EQ(Line(reading, DmmFormat::kText), "resistance  OL Ohm\n");
    EXPECT_EQ(Line(reading, DmmFormat::kCsv), "0,4,ohm,,Ohm,1\n");
    EXPECT_NE(Line(reading, DmmFormat::kJson).find("\"value\":null"), std::string::npos);
}

TEST(DmmOutput, UnknownFunctionShowsItsNumberWithoutUnit) {
    EXPECT_EQ(Line(DmmReading{0.0, 200, 12.5, false}, DmmFormat::kText), "function 200  12.50\n");
}

TEST(DmmFunctions, FoundByKeyOrNumber) {
    EXPECT_EQ(FindDmmFunction("acv")->number, 1);
    EXPECT_EQ(FindDmmFunction("8")->unit, "Hz");
    EXPECT_EQ(FindDmmFunction("99")->number, 99);
    EXPECT_FALSE(FindDmmFunction("volts"));
    EXPECT_FALSE(FindDmmFunction("256"));
    EXPECT_FALSE(FindDmmFunction("-1"));
}

}  // namespace
}  // namespace qv::client
