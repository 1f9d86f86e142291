// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The display model against known frames: screen mapping, markers and
// cursors.
#include <gtest/gtest.h>

#include <cmath>

#include "cursor_readout.h"
#include "screen_mapping.h"

namespace qvscope {
namespace {

TEST(ScreenMapping, TriggerPositionAndDivisions) {
    ScreenMapping screen{1000.0, 800.0, 1e-3, 0.25};
    EXPECT_DOUBLE_EQ(screen.XOfTime(0.0), 250.0);
    EXPECT_DOUBLE_EQ(screen.LeftTime(), -2.5e-3);
    EXPECT_DOUBLE_EQ(screen.XOfTime(1e-3), 350.0);  // one division
    EXPECT_NEAR(screen.TimeOfX(screen.XOfTime(3.3e-3)), 3.3e-3, 1e-15);
}

TEST(ScreenMapping, VoltsFollowScaleAndPosition) {
    ScreenMapping screen{1000.0, 255.0, 1e-3, 0.5};
    qvctl::ChannelScale scale{5, 128, 0};  // 500 mV/div, 0 V at code 127
    EXPECT_DOUBLE_EQ(screen.YOfVolts(0.0, scale), 128.0);
    EXPECT_DOUBLE_EQ(screen.YOfVolts(0.5, scale), 128.0 - 32.0);  // one division up
    EXPECT_NEAR(screen.VoltsOfY(screen.YOfVolts(1.25, scale), scale), 1.25, 1e-12);
}

TEST(ScreenMapping, DraggedMarkersAskForWhatTheyShowClamped) {
    ScreenMapping screen{1000.0, 255.0, 1e-3, 0.5};
    qvctl::ChannelScale scale{5, 100, 0};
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
    EXPECT_FALSE(ReadCursors(Cursors{true, true, 1e-3, 1e-3, 0, 0}).frequency);
    EXPECT_DOUBLE_EQ(*ReadCursors(Cursors{true, true, 3e-3, 1e-3, 0, 0}).frequency, 500.0);
}

}  // namespace
}  // namespace qvscope
