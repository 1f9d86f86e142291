// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter trend: bounded in memory, its statistics over every reading
// since the reset, a new start on a change of function or of link; and the
// feed that takes each reading the frames carry once.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include "chart_axis.h"
#include "dmm_reading_feed.h"
#include "dmm_trend.h"

namespace qvscope {
namespace {

using qv::client::DmmReading;

DmmReading Volts(double seconds, double value) { return DmmReading{seconds, QV_DMM_DC_VOLTAGE, value, false}; }

TEST(DmmTrend, KeepsTheNewestPointsButCountsEveryReading) {
    DmmTrend trend(3);
    const double values[] = {2.0, -1.0, 4.0, 0.5, 1.5};
    for (int i = 0; i < 5; ++i) trend.Add(Volts(10.0 + 0.25 * i, values[i]));
    ASSERT_EQ(trend.points().size(), 3u);
    EXPECT_EQ(trend.points().front().seconds, 0.5);  // the first reading's time is 0
    EXPECT_EQ(trend.points().back().value, 1.5);
    const TrendStatistics statistics = *trend.statistics();
    EXPECT_EQ(statistics.minimum, -1.0);  // let go by the ring, still the least
    EXPECT_EQ(statistics.maximum, 4.0);
    EXPECT_EQ(statistics.mean, (2.0 + -1.0 + 4.0 + 0.5 + 1.5) / 5.0);
    EXPECT_EQ(statistics.count, 5u);
}

TEST(DmmTrend, OverRangeIsShownButNotCounted) {
    DmmTrend trend;
    trend.Add(DmmReading{0.0, QV_DMM_RESISTANCE, 1023.0, true});
    EXPECT_FALSE(trend.statistics());
    trend.Add(DmmReading{0.25, QV_DMM_RESISTANCE, 470.0, false});
    EXPECT_EQ(trend.points().size(), 2u);
    EXPECT_TRUE(trend.points().front().overRange);
    EXPECT_EQ(trend.statistics()->minimum, 470.0);
    EXPECT_EQ(trend.statistics()->count, 1u);
}

TEST(DmmTrend, StartsAgainOnAnotherFunctionATimeGoingBackOrAReset) {
    DmmTrend trend;
    trend.Add(Volts(5.0, 1.0));
    trend.Add(DmmReading{5.25, QV_DMM_RESISTANCE, 100.0, false});
    EXPECT_EQ(trend.function(), QV_DMM_RESISTANCE);
    ASSERT_EQ(trend.points().size(), 1u);
    EXPECT_EQ(trend.points().front().seconds, 0.0);
    EXPECT_EQ(trend.statistics()->maximum, 100.0);
    trend.Add(DmmReading{0.1, QV_DMM_RESISTANCE, 50.0, false});  // a new link counts from 0
    EXPECT_EQ(trend.points().size(), 1u);
    EXPECT_EQ(trend.statistics()->maximum, 50.0);
    trend.Reset();
    EXPECT_TRUE(trend.points().empty());
    EXPECT_FALSE(trend.function());
    EXPECT_FALSE(trend.statistics());
}

TEST(DmmReadingFeed, TakesEachReadingOnceAndEachGapOnce) {
    using Kind = DmmReadingFeed::Kind;
    DmmReadingFeed feed;
    const std::optional<DmmReading> none;
    const struct {
        std::optional<DmmReading> carried;
        Kind kind;
    } frames[] = {
        {none, Kind::kNothingNew},  // before any reading: no gap to tell of
        {Volts(0.25, 1.0), Kind::kReading},
        {Volts(0.25, 1.0), Kind::kNothingNew},  // the next frame carries it again
        {Volts(0.5, 1.0), Kind::kReading},      // the same value read again
        {none, Kind::kGap},
        {none, Kind::kNothingNew},
        {Volts(1.5, 2.0), Kind::kReading},
    };
    for (const auto& frame : frames) EXPECT_EQ(feed.Take(frame.carried), frame.kind);
}

TEST(ChartAxis, TicksAreOneTwoFiveStepsWithinTheRange) {
    EXPECT_EQ(Ticks(AxisRange{0.0, 10.0}, 5), (std::vector<double>{0.0, 2.0, 4.0, 6.0, 8.0, 10.0}));
    EXPECT_EQ(Ticks(AxisRange{-0.013, 0.012}, 4), (std::vector<double>{-0.01, -0.0, 0.01}));
    EXPECT_EQ(TickStep(70.0, 6), 20.0);
    EXPECT_TRUE(Ticks(AxisRange{1.0, 1.0}, 5).empty());
    // A steady reading still gets an axis around it.
    const AxisRange steady = Padded(AxisRange{5.0, 5.0}, 0.1);
    EXPECT_LT(steady.low, 5.0);
    EXPECT_GT(steady.high, 5.0);
    const AxisRange zero = Padded(AxisRange{0.0, 0.0}, 0.1);
    EXPECT_EQ(zero.low, -1.0);
}

}  // namespace
}  // namespace qvscope
