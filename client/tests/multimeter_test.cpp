// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/multimeter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv::client {
namespace {

// Checks how one multimeter reading is printed as text, CSV and JSON, and how functions are looked
// up. Line captures the output of WriteDmmReading so that whole lines can be compared. Function
// numbers in the readings select the name and unit that appear in the output.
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

// What the meter showed, 0123 x 10^1 mV, is 12.3 mV, not 12.30 mV.
TEST(DmmOutput, TextLineHasTheMetersOwnDigits) {
    EXPECT_EQ(Line(DmmReading{0.0, 0, 0.0123, false}, DmmFormat::kText), "DC voltage  12.3 mV\n");
}

TEST(DmmValue, FewestDigitsThatGiveTheReadingBack) {
    // Trailing zeros are dropped after the prefix is chosen: 4700 becomes 4.7 kOhm, and -0.5 A
    // drops below one and becomes -500 mA.
    const struct {
        double value;
        const char* unit;
        const char* text;
    } cases[] = {
        {0.0123, "V", "12.3 mV"},
        {1.234, "V", "1.234 V"},
        {4700.0, "Ohm", "4.7 kOhm"},
        {-0.5, "A", "-500 mA"},
        {12.0, "V", "12 V"},
        {0.0, "V", "0 V"},
        {3.14159265, "V", "3.142 V"},  // never more than the display's four digits
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDmmValue(c.value, c.unit), c.text) << c.value;
}

TEST(DmmOutput, OverRangeHasNoNumber) {
    // The 1023.0 must not appear in the output, since the over-range flag overrides the value.
    const DmmReading reading{0.0, 4, 1023.0, true};
    EXPECT_EQ(Line(reading, DmmFormat::kText), "resistance  OL Ohm\n");
    EXPECT_EQ(Line(reading, DmmFormat::kCsv), "0,4,ohm,,Ohm,1\n");
    EXPECT_NE(Line(reading, DmmFormat::kJson).find("\"value\":null"), std::string::npos);
}

TEST(DmmOutput, UnknownFunctionShowsItsNumberWithoutUnit) {
    EXPECT_EQ(Line(DmmReading{0.0, 200, 12.5, false}, DmmFormat::kText), "function 200  12.5\n");
}

TEST(DmmFunctions, FoundByKeyOrNumber) {
    EXPECT_EQ(FindDmmFunction("acv")->number, 1);
    EXPECT_EQ(FindDmmFunction("8")->unit, "Hz");
    // A number without a table entry is still found as long as it lies in range; 256 and -1 below
    // do not.
    EXPECT_EQ(FindDmmFunction("99")->number, 99);
    EXPECT_FALSE(FindDmmFunction("volts"));
    EXPECT_FALSE(FindDmmFunction("256"));
    EXPECT_FALSE(FindDmmFunction("-1"));
}

}  // namespace
}  // namespace qv::client
