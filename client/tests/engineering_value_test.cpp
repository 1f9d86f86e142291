// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/engineering_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

// Checks both directions between numbers and engineering notation. ParseEngineering turns text
// with an optional prefix and unit into a plain double or throws a RequestError, and
// FormatEngineering writes a double with four digits and a fitting prefix. The accepted cases run
// as parameterised tables, so each row is reported as a test of its own, while the refused texts
// share one loop.
struct ParseCase {
    const char* text;
    const char* unit;
    double expected;
};

class ParseEngineeringTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseEngineeringTest, ReadsPrefixAndOptionalUnit) {
    const ParseCase& c = GetParam();
    // The last argument is the option name; it matters only in refusals, where it comes back as
    // the error's detail.
    EXPECT_DOUBLE_EQ(ParseEngineering(c.text, c.unit, "--x"), c.expected) << c.text;
}

// Micro may be written as u or as the UTF-8 micro sign. In 2ms the m is the prefix and the s the
// unit.
INSTANTIATE_TEST_SUITE_P(Values, ParseEngineeringTest,
                         ::testing::Values(ParseCase{"1k", "Hz", 1e3}, ParseCase{"2.5M", "Hz", 2.5e6},
                                           ParseCase{"500m", "V", 0.5}, ParseCase{"20n", "s", 20e-9},
                                           ParseCase{"1us", "s", 1e-6}, ParseCase{"1\xC2\xB5s", "s", 1e-6},
                                           ParseCase{"10kHz", "Hz", 1e4}, ParseCase{"-0.5", "V", -0.5},
                                           ParseCase{"1e-3", "V", 1e-3}, ParseCase{"3", "", 3.0},
                                           ParseCase{"5s", "s", 5.0}, ParseCase{"2ms", "s", 2e-3},
                                           ParseCase{"4p", "", 4e-12}, ParseCase{"1G", "Hz", 1e9}));

TEST(ParseEngineeringRefusal, NamesTheOptionAndTheText) {
    // 1mV is well formed but has the wrong unit for Hz, 1kk has two prefixes, and 1e999 does not
    // fit a double.
    for (const char* bad : {"", "k", "abc", "1x", "1 k", "inf", "nan", "0x10", "1kk", "1mV", "--1", "1e999"}) {
        try {
            ParseEngineering(bad, "Hz", "--freq");
            // Does not end the test, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const RequestError& error) {
            EXPECT_EQ(error.details().field, Field::kNumber);
            EXPECT_EQ(error.details().detail, "--freq");
            EXPECT_EQ(error.details().given, bad);
            EXPECT_NE(std::string(error.what()).find(std::string("'") + bad + "'"), std::string::npos) << error.what();
        }
    }
}

struct FormatCase {
    double value;
    const char* unit;
    const char* expected;
};

class FormatEngineeringTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatEngineeringTest, PicksThePrefixAndFourDigits) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatEngineering(c.value, c.unit), c.expected);
}

// The prefix has to suit the rounded number: 999.96 rounds to 1000 at four digits, so it becomes
// 1.000 kHz. Giga is the top step, hence 2000 GHz, and NaN loses its unit while an infinity keeps
// sign and unit.
INSTANTIATE_TEST_SUITE_P(Values, FormatEngineeringTest,
                         ::testing::Values(FormatCase{0.001234, "V", "1.234 mV"}, FormatCase{-0.001234, "V", "-1.234 mV"},
                                           FormatCase{1.5e6, "Hz", "1.500 MHz"}, FormatCase{0.0, "V", "0.000 V"},
                                           FormatCase{999.96, "Hz", "1.000 kHz"}, FormatCase{120000, "Ohm", "120.0 kOhm"},
                                           FormatCase{5e-9, "s", "5.000 ns"}, FormatCase{2e12, "Hz", "2000 GHz"},
                                           FormatCase{std::numeric_limits<double>::quiet_NaN(), "V", "--"},
                                           FormatCase{-std::numeric_limits<double>::infinity(), "V", "-inf V"}));

}  // namespace
}  // namespace qv::client
