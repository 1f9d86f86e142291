// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The display model against known frames: screen mapping, markers,
// cursors and the frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "cursor_readout.h"
#include "display_state.h"
#include "frame_rate_meter.h"
#include "screen_mapping.h"

namespace qvscope {
namespace {

TEST(ScreenMapping, TriggerPositionAndDivisions) {
    ScreenMapping screen{1000.0, 800.0, 1e-3, 0.25, {}};
    EXPECT_DOUBLE_EQ(screen.XOfTime(0.0), 250.0);
    EXPECT_DOUBLE_EQ(screen.LeftTime(), -2.5e-3);
    EXPECT_DOUBLE_EQ(screen.XOfTime(1e-3), 350.0);  // one division
    EXPECT_NEAR(screen.TimeOfX(screen.XOfTime(3.3e-3)), 3.3e-3, 1e-15);
}

TEST(ScreenMapping, VoltsFollowScaleAndPosition) {
    ScreenMapping screen{1000.0, 255.0, 1e-3, 0.5, {}};
    qv::client::ChannelScale scale{5, 128, 0};  // 500 mV/div, 0 V at code 127
    EXPECT_DOUBLE_EQ(screen.YOfVolts(0.0, scale), 128.0);
    EXPECT_DOUBLE_EQ(screen.YOfVolts(0.5, scale), 128.0 - 32.0);  // one division up
    EXPECT_NEAR(screen.VoltsOfY(screen.YOfVolts(1.25, scale), scale), 1.25, 1e-12);
}

TEST(ScreenMapping, DraggedMarkersAskForWhatTheyShowClamped) {
    ScreenMapping screen{1000.0, 255.0, 1e-3, 0.5, {}};
    qv::client::ChannelScale scale{5, 100, 0};
    // The zero marker drawn at the channel's 0 V asks for the same position back.
    EXPECT_EQ(PositionForY(screen, screen.YOfVolts(0.0, scale)), 100);
    EXPECT_EQ(PositionForY(screen, -40.0), 0);
    EXPECT_EQ(PositionForY(screen, 900.0), 255);
    EXPECT_EQ(TriggerLevelForY(screen, screen.YOfCode(255 - 60)), 60);
    EXPECT_EQ(HorizontalPositionForX(screen, 300.0), 30);
    EXPECT_EQ(HorizontalPositionForX(screen, -5.0), 0);
    EXPECT_EQ(HorizontalPositionForX(screen, 1e9), 100);
}

TEST(CursorReadout, DifferencesAndFrequency) {
    const CursorReadout r = ReadCursors(Cursors{true, true, 1e-3, 3e-3, -0.5, 1.0});
    EXPECT_DOUBLE_EQ(r.deltaTime, 2e-3);
    ASSERT_TRUE(r.frequency);
    EXPECT_DOUBLE_EQ(*r.frequency, 500.0);
    EXPECT_DOUBLE_EQ(r.deltaVolts, 1.5);
    // Cursors at the same time have no frequency, since the reciprocal of zero is undefined.
    // Swapped cursors still give a positive one.
    EXPECT_FALSE(ReadCursors(Cursors{true, true, 1e-3, 1e-3, 0, 0}).frequency);
    EXPECT_DOUBLE_EQ(*ReadCursors(Cursors{true, true, 3e-3, 1e-3, 0, 0}).frequency, 500.0);
}

// The scales the cursors are placed on: 1 ms/div, CH1 1 V/div, CH2 50 mV/div.
qv::client::ScopeSettings CursorScope() {
    qv::client::ScopeSettings scope;
    scope.timeIndex = 16;
    scope.scale[0] = qv::client::ChannelScale{6, 128, 0};
    scope.scale[1] = qv::client::ChannelScale{2, 128, 0};
    return scope;
}

TEST(DisplayState, CursorsSwitchedOnSitOneDivisionEitherSide) {
    const qv::client::ScopeSettings scope = CursorScope();
    const double div = qv::client::SecondsPerDivision(scope.timeIndex);
    const DisplayState onChannel2 = WithCursorsShown(DisplayState{}, &scope, true, true, 2);
    EXPECT_TRUE(onChannel2.cursors.timeShown);
    EXPECT_TRUE(onChannel2.cursors.voltsShown);
    EXPECT_EQ(onChannel2.cursorChannel, 2);
    EXPECT_DOUBLE_EQ(onChannel2.cursors.time1, -div);
    EXPECT_DOUBLE_EQ(onChannel2.cursors.time2, div);
    EXPECT_DOUBLE_EQ(onChannel2.cursors.volts1, -scope.scale[1].VoltsPerDiv());
    EXPECT_DOUBLE_EQ(onChannel2.cursors.volts2, scope.scale[1].VoltsPerDiv());
    const DisplayState onChannel1 = WithCursorsShown(DisplayState{}, &scope, false, true, 1);
    EXPECT_FALSE(onChannel1.cursors.timeShown);
    EXPECT_DOUBLE_EQ(onChannel1.cursors.volts2, scope.scale[0].VoltsPerDiv());
}

TEST(DisplayState, CursorsAlreadyShownOrWithoutAFrameStayWhereTheyAre) {
    const qv::client::ScopeSettings scope = CursorScope();
    DisplayState dragged;
    dragged.cursors = Cursors{true, true, 1e-4, 7e-4, 0.25, 0.75};
    // Another channel chosen: the pair stays, now read on that channel.
    const DisplayState kept = WithCursorsShown(dragged, &scope, true, true, 2);
    EXPECT_DOUBLE_EQ(kept.cursors.time1, 1e-4);
    EXPECT_DOUBLE_EQ(kept.cursors.volts2, 0.75);
    EXPECT_EQ(kept.cursorChannel, 2);
    const DisplayState off = WithCursorsShown(dragged, &scope, false, false, 1);
    EXPECT_FALSE(off.cursors.timeShown);
    EXPECT_FALSE(off.cursors.voltsShown);
    const DisplayState noFrame = WithCursorsShown(DisplayState{}, nullptr, true, true, 7);
    EXPECT_TRUE(noFrame.cursors.timeShown);
    EXPECT_DOUBLE_EQ(noFrame.cursors.time2, 0.0);
    EXPECT_EQ(noFrame.cursorChannel, 1);  // anything but 2 is channel 1
}

TEST(FrameRateMeter, RateSoFarUntilAWholeWindowThenPerWindow) {
    FrameRateMeter meter;
    meter.Restart(1000);
    meter.Count(1000);  // no time has passed: no rate yet
    EXPECT_DOUBLE_EQ(meter.perSecond(), 0.0);
    meter.Count(1100);
    EXPECT_DOUBLE_EQ(meter.perSecond(), 20.0);  // 2 frames in 100 ms
    for (int t = 1200; t <= 1500; t += 100) meter.Count(t);
    EXPECT_DOUBLE_EQ(meter.perSecond(), 12.0);  // 6 frames in the first 500 ms
    // Within the next window the last whole window's rate stands.
    meter.Count(1600);
    EXPECT_DOUBLE_EQ(meter.perSecond(), 12.0);
    meter.Count(2000);
    EXPECT_DOUBLE_EQ(meter.perSecond(), 4.0);  // 2 frames in 500 ms
    meter.Restart(5000);
    meter.Count(5050);
    EXPECT_DOUBLE_EQ(meter.perSecond(), 20.0);
}

}  // namespace
}  // namespace qvscope
