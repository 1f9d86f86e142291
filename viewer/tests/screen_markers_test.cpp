// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a dragged marker reads where the pointer holds it, in the volts of
// its channel at the probe's tip or the seconds from the trigger, and which
// channel the pointer is over for the wheel's volts/div steps.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <string>
#include <vector>

#include "display_state.h"
#include "display_units.h"

namespace qvscope {
namespace {

constexpr int kOneVoltIndex = 6;       // volts/div index
constexpr int kHalfVoltIndex = 5;
constexpr int kMillisecondIndex = 16;  // time/div index: 1 ms/div

// 100 pixels a division both ways, 1 ms/div with the trigger in the middle.
ScreenMapping Screen() {
    ScreenMapping screen;
    screen.width = 1000;
    screen.height = 800;
    screen.secondsPerDiv = 1e-3;
    screen.triggerFraction = 0.5;
    return screen;
}

qv::client::ScopeSettings Settings() {
    qv::client::ScopeSettings scope;
    scope.on = {true, true};
    scope.timeIndex = kMillisecondIndex;
    scope.scale[0] = qv::client::ChannelScale{kOneVoltIndex, 128, QV_PROBE_X1};
    scope.scale[1] = qv::client::ChannelScale{kHalfVoltIndex, 128, QV_PROBE_X10};
    scope.triggerChannel = 2;
    return scope;
}

TEST(MarkerReading, DraggedMarkersReadInTheirChannelsVoltsOrInSeconds) {
    struct Case {
        const char* what;
        MarkerDrag drag;
        int cursorChannel;
        int channel;
        std::string unit;
        double value;
        double within;
    };
    // A sample step is 1/32 division: what the codes a drag sends round to.
    const std::vector<Case> cases = {
        {"CH1's 0 V a division up", {Marker::kZero1, 300}, 1, 1, "V", 1.0, 1.0 / 32},
        {"CH2's 0 V two down, x10 probe at 0.5 V/div", {Marker::kZero2, 600}, 1, 2, "V", -10.0, 10.0 / 32},
        {"trigger level two up on its source CH2, x10", {Marker::kTriggerLevel, 200}, 1, 2, "V", 10.0, 10.0 / 32},
        {"trigger at 30 %: the middle 2 ms after it", {Marker::kTriggerPosition, 300}, 1, 0, "s", 2e-3, 1e-9},
        {"time cursor 2.5 divisions right", {Marker::kTime1, 750}, 1, 0, "s", 2.5e-3, 1e-9},
        {"volt cursor on CH1 three up", {Marker::kVolts2, 100}, 1, 1, "V", 3.0, 1.0 / 32},
        {"volt cursor on CH2 one down", {Marker::kVolts1, 500}, 2, 2, "V", -5.0, 5.0 / 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkerReading reading = ReadMarker(c.drag, Settings(), Screen(), c.cursorChannel);
        EXPECT_EQ(reading.channel, c.channel);
        EXPECT_EQ(reading.unit, c.unit);
        EXPECT_NEAR(reading.value, c.value, c.within);
    }
    const MarkerReading zero = ReadMarker({Marker::kZero1, 300}, Settings(), Screen(), 1);
    ASSERT_TRUE(zero.divisions);
    EXPECT_NEAR(*zero.divisions, 1.0, 1.0 / 32);
    const MarkerReading position = ReadMarker({Marker::kTriggerPosition, 300}, Settings(), Screen(), 1);
    ASSERT_TRUE(position.percent);
    EXPECT_EQ(*position.percent, 30);
}

// The label beside a dragged marker says what the scope dock's box will
// show for the code the drag sends, on every row and column.
TEST(MarkerReading, SaysWhatTheDocksBoxShowsForTheCodeSent) {
    const qv::client::ScopeSettings scope = Settings();
    for (double y = 0; y <= 800; y += 37) {
        SCOPED_TRACE(y);
        const MarkerReading zero = ReadMarker({Marker::kZero1, y}, scope, Screen(), 1);
        ChannelScale sent = scope.scale[0];
        sent.position = PositionForY(Screen(), y);
        ASSERT_TRUE(zero.divisions);
        EXPECT_DOUBLE_EQ(*zero.divisions, PositionDivisions(sent.position));
        EXPECT_DOUBLE_EQ(zero.value, PositionOffsetVolts(sent));
    }
    for (double x = 0; x <= 1000; x += 43) {
        SCOPED_TRACE(x);
        const MarkerReading trigger = ReadMarker({Marker::kTriggerPosition, x}, scope, Screen(), 1);
        EXPECT_DOUBLE_EQ(trigger.value,
                         HorizontalPositionSeconds(HorizontalPositionForX(Screen(), x), scope.timeIndex));
    }
}

// CH1's 0 V two divisions down and its trace flat at +4 V, two divisions
// up; CH2 on with its 0 V in the middle and no trace.
ShownFrame TwoChannels() {
    ShownFrame frame;
    frame.settings = Settings();
    frame.settings.scale[0].position = 192;
    ShownTrace trace;
    trace.channel = 1;
    trace.scale = frame.settings.scale[0];
    trace.interval = 1e-5;
    trace.firstTime = -5e-3;
    trace.volts.assign(1000, 4.0f);
    frame.traces.push_back(trace);
    return frame;
}

TEST(ChannelUnderThePointer, IsTheChannelWhoseTraceOrZeroMarkerIsNearest) {
    const ScreenMapping screen = Screen();
    ShownFrame frame = TwoChannels();
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 210, 2), 1) << "on CH1's trace";
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 390, 1), 2) << "on CH2's 0 V";
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 700, 2), 1) << "below both, nearer CH1's 0 V";
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 250, 1), 1) << "between CH1's trace and CH2's 0 V, nearer the trace";
    EXPECT_EQ(ChannelNearest(frame, screen, -8, 210, 1), 2) << "beside the screen, on CH1's trace row: CH2's marker";
    frame.settings.scale[1].position = frame.settings.scale[0].position;
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 600, 2), 2) << "both 0 V markers on one row: the selected one";
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 600, 1), 1) << "both 0 V markers on one row: the selected one";
    frame.settings.on[1] = false;
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 390, 2), 1) << "CH2 off";
    frame.settings.on[0] = false;
    EXPECT_EQ(ChannelNearest(frame, screen, 500, 390, 2), 2) << "none on: the selected one";
}

}  // namespace
}  // namespace qvscope
