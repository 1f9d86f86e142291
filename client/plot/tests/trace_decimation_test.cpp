// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Min/max decimation against known records: every peak kept, no gaps, short
// records as a line reaching both edges.
#include "qv/client/plot/trace_decimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv::client::plot {
namespace {

// Checks two shapes of Decimate's result: one low/high column per pixel when samples far outnumber
// pixels, and a list of points when they are few. A parameterised test feeds a sine, with or
// without a single spike, through Decimate and looks up each sample's column by recomputing its
// pixel. Separate tests cover the overlap between neighbouring columns, the points kept just
// outside the screen, and input that must give no points.
struct DecimationCase {
    const char* name;
    std::size_t count;
    int width;
    int spikeAt;  // -1: none
};

class DecimationKeepsExtremes : public ::testing::TestWithParam<DecimationCase> {};

// The sine stays within -1..1, so a spike of 5 is the maximum of whichever column it falls in. A
// spikeAt of zero or more must be below count, as the index is not checked.
std::vector<float> SineWithSpike(std::size_t count, int spikeAt) {
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(std::sin(i * 0.001));
    if (spikeAt >= 0) values[static_cast<std::size_t>(spikeAt)] = 5.0f;
    return values;
}

// Every sample lies within its column, and each column's own extremes are the
// column's bounds unless the joint to the column before widened them.
TEST_P(DecimationKeepsExtremes, EverySampleInsideItsColumn) {
    const DecimationCase c = GetParam();
    const std::vector<float> values = SineWithSpike(c.count, c.spikeAt);
    const UniformTrace trace{values.data(), values.size(), 0.0, 1.0};
    // Samples are one second apart, so this scale fits the whole record to the width: 73728
    // samples on 1600 pixels put about 46 in a column.
    const double pixelsPerSecond = static_cast<double>(c.width) / c.count;
    const DecimatedTrace out = Decimate(trace, 0.0, pixelsPerSecond, c.width);
    // Has to be an ASSERT, because the loop below indexes columns by pixel without checking the
    // size.
    ASSERT_EQ(out.columns.size(), static_cast<std::size_t>(c.width));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int x = static_cast<int>(std::floor(i * pixelsPerSecond));
        const TraceColumn& column = out.columns[static_cast<std::size_t>(x)];
        ASSERT_EQ(column.x, x);
        EXPECT_LE(column.low, values[i]) << i;
        EXPECT_GE(column.high, values[i]) << i;
    }
    // The bounds test above would also pass with columns that are too tall. Exact equality shows
    // that the spike's column reaches 5 and no further; sample 40001 of the long record belongs to
    // column 868.
    if (c.spikeAt >= 0) {
        const int x = static_cast<int>(std::floor(c.spikeAt * pixelsPerSecond));
        EXPECT_EQ(out.columns[static_cast<std::size_t>(x)].high, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DecimationKeepsExtremes,
                         ::testing::Values(DecimationCase{"long_record", 73728, 1600, -1},
                                           DecimationCase{"spike_in_long_record", 73728, 1600, 40001},
                                           DecimationCase{"spike_first_sample", 73728, 1000, 0},
                                           DecimationCase{"spike_last_sample", 73728, 1000, 73727},
                                           DecimationCase{"uneven_columns", 7919, 1600, 3001}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decimation, ColumnsJoinSoTheTraceHasNoGaps) {
    // A square wave: the column of each edge spans both levels.
    std::vector<float> values(4000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = (i / 500) % 2 ? 1.0f : -1.0f;
    // At 0.1 pixels per sample a column holds ten samples. Sample 499 ends column 49 at -1 and
    // sample 500 starts column 50 at +1, so these two overlap only if Decimate widens one to meet
    // the other.
    const DecimatedTrace out = Decimate(UniformTrace{values.data(), values.size(), 0.0, 1.0}, 0.0, 0.1, 400);
    ASSERT_EQ(out.columns.size(), 400u);
    for (std::size_t x = 1; x < out.columns.size(); ++x) {
        const TraceColumn& a = out.columns[x - 1];
        const TraceColumn& b = out.columns[x];
        EXPECT_TRUE(b.low <= a.high && b.high >= a.low) << x;
    }
}

TEST(Decimation, ShortRecordIsALineReachingBothEdges) {
    const std::vector<float> values = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    // Samples at x = -50, 50, 150, ...: the one left of the screen is kept.
    const DecimatedTrace out = Decimate(UniformTrace{values.data(), values.size(), -0.5, 1.0}, 0.0, 100.0, 300);
    EXPECT_TRUE(out.columns.empty());
    // The six samples fall at -50, 50, 150, 250, 350 and 450 on a screen 300 wide. One point
    // beyond each edge is kept so the line crosses the border, and 450 is dropped.
    ASSERT_EQ(out.pointX.size(), 5u);
    EXPECT_FLOAT_EQ(out.pointX.front(), -50.0f);
    EXPECT_FLOAT_EQ(out.pointX.back(), 350.0f);
    EXPECT_FLOAT_EQ(out.pointValue.front(), 0.0f);
}

// In turn: no data behind a non-zero count, a zero sample interval, a zero width and a start time
// that is not a number.
TEST(Decimation, DegenerateInputGivesNothing) {
    const float one = 1.0f;
    EXPECT_TRUE(Decimate(UniformTrace{nullptr, 10, 0.0, 1.0}, 0.0, 1.0, 100).pointX.empty());
    EXPECT_TRUE(Decimate(UniformTrace{&one, 1, 0.0, 0.0}, 0.0, 1.0, 100).pointX.empty());
    EXPECT_TRUE(Decimate(UniformTrace{&one, 1, 0.0, 1.0}, 0.0, 1.0, 0).pointX.empty());
    EXPECT_TRUE(Decimate(UniformTrace{&one, 1, NAN, 1.0}, 0.0, 1.0, 100).pointX.empty());
}

}  // namespace
}  // namespace qv::client::plot
