// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/waveform_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

TEST(WaveformCsv, FiveHundredTwelveValuesPassUnchanged) {
    std::string text;
    // The values cycle through -0.5, -0.25, 0, 0.25 and 0.5, all exact in the six decimals
    // std::to_string prints, so the text loses nothing.
    for (int i = 0; i < kArbitraryWavePoints; ++i) text += std::to_string((i % 5) * 0.25 - 0.5) + "\n";
    const ArbitraryWave wave = ParseWaveformCsv(text);
    for (int i = 0; i < kArbitraryWavePoints; ++i) EXPECT_FLOAT_EQ(wave[i], (i % 5) * 0.25f - 0.5f) << i;
}

TEST(WaveformCsv, ShortPeriodIsResampledWrappingToTheStart) {
    // Four values spread over 512 points lie 128 apart, at 0, 128, 256 and 384. Point 64 is
    // halfway from 0 to 1 and gives 0.5.
    const ArbitraryWave wave = ParseWaveformCsv("0, 1, 0, -1\n");
    EXPECT_FLOAT_EQ(wave[0], 0.0f);
    EXPECT_FLOAT_EQ(wave[64], 0.5f);
    EXPECT_FLOAT_EQ(wave[128], 1.0f);
    EXPECT_FLOAT_EQ(wave[384], -1.0f);
    EXPECT_FLOAT_EQ(wave[448], -0.5f);  // between the last value and the first
}

TEST(WaveformCsv, HeaderCommentsAndSeparators) {
    // Only 1, -1, 1, -1 are data, so they again fall 128 points apart. A header or comment counted
    // as a value, or a separator missed, would shift them.
    const ArbitraryWave wave = ParseWaveformCsv("# made by hand\r\nvalue\r\n1;-1\n\n  # mid comment\n1 -1\n");
    EXPECT_FLOAT_EQ(wave[0], 1.0f);
    EXPECT_FLOAT_EQ(wave[128], -1.0f);
    EXPECT_FLOAT_EQ(wave[256], 1.0f);
}

struct BadFile {
    const char* text;
    const char* message;
};

class WaveformCsvRefusal : public ::testing::TestWithParam<BadFile> {};

// Checks the message and also the field the error names. `message` need only be a part of the full
// text.
TEST_P(WaveformCsvRefusal, SaysWhere) {
    try {
        ParseWaveformCsv(GetParam().text);
        FAIL() << "accepted";
    } catch (const RequestError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
        EXPECT_EQ(error.details().field, Field::kWaveform);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WaveformCsvRefusal,
                         ::testing::Values(BadFile{"", "at least 2"}, BadFile{"0.5\n", "at least 2"},
                                           BadFile{"0\n0.5\n1.5\n", "line 3: 1.5 is outside"},
                                           BadFile{"0\nx\n", "line 2: 'x' is not a number"},
                                           BadFile{"a\nb\n", "line 2"}, BadFile{"0\nnan\n", "not a number"},
                                           BadFile{"0\n1e400\n", "not a number"}));

TEST(WaveformCsv, RefusesMoreValuesThanAPeriodMayHold) {
    std::string text;
    // The <= writes one value more than the limit; each is a valid 0, so only the count can be
    // refused.
    for (int i = 0; i <= kMaxWaveFileValues; ++i) text += "0\n";
    EXPECT_THROW(ParseWaveformCsv(text), RequestError);
}

}  // namespace
}  // namespace qv::client
