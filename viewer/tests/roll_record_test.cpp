// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The roll display's record fed by frames at the times a fake clock gives:
// it scrolls by the time that passed, a setting change clears it, a gap
// longer than the screen starts it again from the newest frame, Stop holds
// it and Run starts it again.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <numeric>

#include "roll_record.h"
#include "scope_settings_fixture.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr int kTimeIndex = 23;                // 200 ms/div: a point every 2 ms, 1000 on the screen
constexpr double kInterval = 2e-3;
constexpr std::size_t kScreenPoints = 1000;

qv::client::ScopeSettings RollSettings() {
    qv::client::ScopeSettings settings = TestScopeSettings(kTimeIndex, false);
    settings.ytFormat = QV_FORMAT_ROLL;
    return settings;
}

// One trace of QV_FRAME_LENGTH points numbered from `first`: which frame
// and which point each shown point came from can be read off it.
std::vector<ShownTrace> Frame(float first) {
    ShownTrace trace;
    trace.channel = 1;
    trace.interval = kInterval;
    trace.volts.resize(QV_FRAME_LENGTH);
    std::iota(trace.volts.begin(), trace.volts.end(), first);
    return {trace};
}

class RollRecordTest : public ::testing::Test {
protected:
    void Feed(float first, std::chrono::milliseconds after) {
        now_ += after;
        record_.Append(settings_, Frame(first), kInterval, now_);
    }
    std::vector<float> Shown() const { return record_.Traces().at(0).volts; }

    qv::client::ScopeSettings settings_ = RollSettings();
    RollRecord::Clock::time_point now_{};
    RollRecord record_;
};

TEST_F(RollRecordTest, EachFrameAddsItsNewestPointsForTheTimeThatPassed) {
    Feed(0, 0ms);
    EXPECT_TRUE(Shown().empty());  // the first frame starts the clock, as a scope's roll starts empty
    Feed(10000, 20ms);
    EXPECT_EQ(Shown(), (std::vector<float>{10000 + 1190, 10001 + 1190, 10002 + 1190, 10003 + 1190, 10004 + 1190,
                                           10005 + 1190, 10006 + 1190, 10007 + 1190, 10008 + 1190, 10009 + 1190}));
    // 5 ms is two and a half points: two now, the half owed to the next frame.
    Feed(20000, 5ms);
    Feed(30000, 5ms);
    const std::vector<float> shown = Shown();
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown[10], 20000 + 1198);
    EXPECT_EQ(shown[11], 20000 + 1199);
    EXPECT_EQ(shown[12], 30000 + 1197);
    EXPECT_EQ(shown.back(), 30000 + 1199);
    // Right-aligned: the newest point at time 0, the older ones before it.
    const ShownTrace trace = record_.Traces().at(0);
    EXPECT_DOUBLE_EQ(trace.firstTime, -14 * kInterval);
    EXPECT_DOUBLE_EQ(trace.interval, kInterval);
}

TEST_F(RollRecordTest, KeepsTheScreensSpanAndScrollsOlderPointsOff) {
    Feed(0, 0ms);
    for (int k = 1; k <= 25; ++k) Feed(10000.0f * k, 100ms);  // 50 points each, 1250 in all
    const std::vector<float> shown = Shown();
    ASSERT_EQ(shown.size(), kScreenPoints);
    EXPECT_EQ(shown.front(), 10000 * 6 + 1150);  // frames 1 .. 5 scrolled off
    EXPECT_EQ(shown.back(), 10000 * 25 + 1199);
}

TEST_F(RollRecordTest, SettingChangeClears) {
    Feed(0, 0ms);
    Feed(10000, 100ms);
    ASSERT_EQ(Shown().size(), 50u);
    settings_.scale[0].voltsIndex += 1;
    Feed(20000, 100ms);
    EXPECT_TRUE(Shown().empty());
    Feed(30000, 20ms);
    EXPECT_EQ(Shown().size(), 10u);
    EXPECT_EQ(Shown().front(), 30000 + 1190);
}

TEST_F(RollRecordTest, GapLongerThanTheScreenStartsAgainFromTheNewestFrame) {
    Feed(0, 0ms);
    Feed(10000, 100ms);
    Feed(20000, 3s);  // 1500 points: more than the screen and than the frame
    std::vector<float> shown = Shown();
    ASSERT_EQ(shown.size(), kScreenPoints);
    EXPECT_EQ(shown.front(), 20000 + 200);
    EXPECT_EQ(shown.back(), 20000 + 1199);
    // The owed part of a point is not carried across such a gap.
    Feed(30000, 3ms);
    shown = Shown();
    EXPECT_EQ(shown.back(), 30000 + 1199);
    EXPECT_EQ(shown[shown.size() - 2], 20000 + 1199);
}

TEST_F(RollRecordTest, StopHoldsThePictureAndRunStartsAgain) {
    Feed(0, 0ms);
    Feed(10000, 100ms);
    settings_.running = false;
    Feed(20000, 100ms);
    Feed(30000, 100ms);
    EXPECT_EQ(Shown().size(), 50u);
    EXPECT_EQ(Shown().back(), 10000 + 1199);
    settings_.running = true;
    Feed(40000, 20ms);
    EXPECT_TRUE(Shown().empty());
    Feed(50000, 20ms);
    EXPECT_EQ(Shown().size(), 10u);
    EXPECT_EQ(Shown().back(), 50000 + 1199);
}

TEST(RollsAt, SlowTimeBasesInTheRollFormatOnly) {
    qv::client::ScopeSettings settings = RollSettings();
    settings.timeIndex = kFastestRollTimeIndex;
    EXPECT_TRUE(RollsAt(settings));
    settings.timeIndex = kFastestRollTimeIndex - 1;
    EXPECT_FALSE(RollsAt(settings));
    settings.timeIndex = QV_TIME_INDEX_MAX;
    EXPECT_TRUE(RollsAt(settings));
    settings.ytFormat = 7;  // counted as roll by the instrument
    EXPECT_TRUE(RollsAt(settings));
    settings.ytFormat = QV_FORMAT_XY;
    EXPECT_FALSE(RollsAt(settings));
    settings.ytFormat = QV_FORMAT_YT;
    EXPECT_FALSE(RollsAt(settings));
}

}  // namespace
}  // namespace qvscope
