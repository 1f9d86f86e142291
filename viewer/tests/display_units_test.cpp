// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's codes in a scope user's units and back: positions in
// divisions and volts, trigger levels in volts of their channel at every
// probe, the horizontal position in seconds from the trigger, and the
// trigger level that keeps its voltage when its channel moves.
#include "display_units.h"

#include <gtest/gtest.h>

#include <QVHardDll.h>

#include "pending_settings.h"
#include "qv/client/scope_scales.h"

namespace qvscope {
namespace {

using qv::client::ClampedTriggerLevelForVolts;
using qv::client::ScopeSettings;
using qv::client::TriggerLevelToVolts;

// Volts/div and time/div index separate tables, so 7 means 2 V/div in one and 1 µs/div in the
// other.
constexpr int kOneVoltIndex = 6;     // volts/div index of 1 V/div
constexpr int kTwoVoltsIndex = 7;    // 2 V/div
constexpr int kOneMicroIndex = 7;    // time/div index of 1 µs/div

struct PositionCase {
    int code;
    // Positive is above the centre line, although the code falls as the trace goes up.
    double divisions;
};

// Code 127 is the centre line and a division is 32 codes, so divisions = (127 - code) / 32: code
// 79 gives 48 / 32 = 1.5. The codes end at 0 and 255, which leaves slightly less room above the
// centre (127 / 32) than below it (4).
TEST(DisplayUnits, PositionCodesAreDivisionsAboveTheCentreLine) {
    const PositionCase cases[] = {
        {127, 0.0}, {95, 1.0}, {159, -1.0}, {79, 1.5}, {126, 1.0 / 32}, {0, 127.0 / 32}, {255, -4.0},
    };
    for (const PositionCase& c : cases) {
        EXPECT_DOUBLE_EQ(PositionDivisions(c.code), c.divisions) << c.code;
        EXPECT_EQ(PositionForDivisions(c.divisions), c.code) << c.divisions;
    }
    // 0.01 divisions is 0.32 of a code, so 126.68 rounds back to 127.
    EXPECT_EQ(PositionForDivisions(0.01), 127) << "the nearest code";
    EXPECT_EQ(PositionForDivisions(10.0), 0) << "above the range";
    EXPECT_EQ(PositionForDivisions(-10.0), 255) << "below the range";
    // Converting a code to divisions and back must not drift, or a control would move its own
    // setting just by showing it.
    for (int code = 0; code <= 255; ++code) EXPECT_EQ(PositionForDivisions(PositionDivisions(code)), code);
}

struct OffsetCase {
    ChannelScale scale;
    double volts;
};

// The offset is divisions times volts/div times the probe factor. Index 5 is 500 mV/div, so code
// 159 at x100 gives -1 * 0.5 * 100 = -50 V.
TEST(DisplayUnits, PositionOffsetIsInVoltsAtTheProbeTip) {
    const OffsetCase cases[] = {
        {{5, 95, QV_PROBE_X1}, 0.5},    {{5, 95, QV_PROBE_X10}, 5.0},   {{5, 159, QV_PROBE_X100}, -50.0},
        {{0, 63, QV_PROBE_X1}, 0.02},   {{kOneVoltIndex, 127, QV_PROBE_X1000}, 0.0},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_NEAR(PositionOffsetVolts(c.scale), c.volts, 1e-12) << c.scale.position << " probe " << c.scale.probeCode;
    }
}

struct LevelCase {
    ChannelScale source;
    int level;
    // Volts at the probe tip, measured from the channel's own 0 V and not from the centre line.
    double volts;
};

// A level counts from its channel's position: (position - level) / 32 divisions. With position
// 100, level 68, 500 mV/div and x100 that is 1 * 0.5 * 100 = 50 V; a level equal to the position
// is 0 V wherever the trace sits.
TEST(DisplayUnits, TriggerLevelIsInVoltsOfItsChannelAtItsProbe) {
    const LevelCase cases[] = {
        {{kOneVoltIndex, 127, QV_PROBE_X1}, 95, 1.0},    {{kOneVoltIndex, 127, QV_PROBE_X10}, 95, 10.0},
        {{kOneVoltIndex, 95, QV_PROBE_X1}, 95, 0.0},     {{kTwoVoltsIndex, 127, QV_PROBE_X1}, 159, -2.0},
        {{5, 100, QV_PROBE_X100}, 68, 50.0},
    };
    for (const LevelCase& c : cases) {
        EXPECT_NEAR(TriggerLevelToVolts(c.level, c.source), c.volts, 1e-12) << c.level;
        EXPECT_EQ(ClampedTriggerLevelForVolts(c.volts, c.source), c.level) << c.volts;
    }
    const ChannelScale oneVolt{kOneVoltIndex, 127, QV_PROBE_X1};
    EXPECT_EQ(ClampedTriggerLevelForVolts(1.01, oneVolt), 95) << "the nearest code";
    // 100 V is 3200 codes up, which would be code -3073, so the result stops at 0.
    EXPECT_EQ(ClampedTriggerLevelForVolts(100.0, oneVolt), 0) << "above the screen";
    EXPECT_EQ(ClampedTriggerLevelForVolts(-100.0, oneVolt), 255) << "below the screen";
    ScopeSettings settings;
    settings.scale[1] = {kTwoVoltsIndex, 127, QV_PROBE_X1};
    settings.triggerChannel = 2;
    // Comparing addresses shows that the scale inside the settings is returned, not a copy. The
    // trigger channel counts from 1 and the scales from 0, so channel 2 is scale[1].
    EXPECT_EQ(&TriggerSourceScale(settings), &settings.scale[1]);
}

struct HorizontalCase {
    // Hundredths of the screen width from the left edge, 50 being the centre.
    int hundredths;
    double seconds;
};

// The screen is ten divisions wide, so seconds = (50 - hundredths) / 100 * 10 * time/div. At 25
// and 1 µs/div that is 2.5 µs; a trigger left of the centre gives a positive time.
TEST(DisplayUnits, HorizontalPositionIsTheTimeFromTheTriggerToTheCentre) {
    const HorizontalCase cases[] = {
        {50, 0.0}, {0, 5e-6}, {100, -5e-6}, {25, 2.5e-6}, {60, -1e-6},
    };
    for (const HorizontalCase& c : cases) {
        EXPECT_NEAR(HorizontalPositionSeconds(c.hundredths, kOneMicroIndex), c.seconds, 1e-15) << c.hundredths;
        EXPECT_EQ(HorizontalPositionForSeconds(c.seconds, kOneMicroIndex), c.hundredths) << c.seconds;
    }
    // Five divisions of 5 ns lie between the left edge and the centre.
    EXPECT_NEAR(HorizontalPositionSeconds(0, 0), 25e-9, 1e-18) << "5 ns/div";
    EXPECT_EQ(HorizontalPositionForSeconds(1.0, kOneMicroIndex), 0) << "beyond the screen";
    EXPECT_EQ(HorizontalPositionForSeconds(-1.0, kOneMicroIndex), 100);
}

// CH1 at 1 V/div with 0 V on the centre line, the trigger on it at 1 V.
ScopeSettings TriggerOnChannelOne() {
    ScopeSettings settings;
    settings.on = {true, true};
    settings.scale[0] = {kOneVoltIndex, 127, QV_PROBE_X1};
    // CH2 gets the same scale and position as CH1, so a case that only switches the source still
    // starts at 1 V.
    settings.scale[1] = {kOneVoltIndex, 127, QV_PROBE_X1};
    settings.triggerChannel = 1;
    settings.triggerLevel = 95;
    return settings;
}

struct FollowCase {
    const char* what;
    // The channel in a change counts from 0, while the trigger channel below counts from 1.
    SettingChange change;
    int triggerChannel;
    // The level that must go with the change, or nothing when the trigger's voltage is not
    // affected.
    std::optional<int> level;
};

TEST(DisplayUnits, TriggerLevelKeepsItsVoltsWhenItsChannelMoves) {
    using enum ScopeSetting;
    // The start is 1 V, 32 codes above position 127. Moving the position to 95 takes the level to
    // 95 - 32 = 63; at 2 V/div 1 V is only 16 codes, giving 111; at x10 it is 3.2 codes, and 123.8
    // rounds to 124. Position 10 would need -22, so the level stops at 0.
    const FollowCase cases[] = {
        {"position up one division", {kPosition, 0, 95}, 1, 63},
        {"position down half a division", {kPosition, 0, 143}, 1, 111},
        {"volts/div doubled", {kVoltsIndex, 0, kTwoVoltsIndex}, 1, 111},
        {"probe x10", {kProbe, 0, QV_PROBE_X10}, 1, 124},
        {"source on CH2, CH2 moves", {kPosition, 1, 95}, 2, 63},
        {"off the top: the edge", {kPosition, 0, 10}, 1, 0},
        {"the other channel moves", {kPosition, 1, 95}, 1, std::nullopt},
        {"CH1 moves, source CH2", {kPosition, 0, 95}, 2, std::nullopt},
        {"time/div", {kTimeIndex, 0, 3}, 1, std::nullopt},
        {"the same position", {kPosition, 0, 127}, 1, std::nullopt},
        {"the level itself", {kTriggerLevel, 0, 120}, 1, std::nullopt},
    };
    for (const FollowCase& c : cases) {
        ScopeSettings before = TriggerOnChannelOne();
        before.triggerChannel = c.triggerChannel;
        const std::optional<SettingChange> level = TriggerLevelKeepingVolts(c.change, before);
        // Ends the test on a mismatch, so the expected level is not read below when it is empty.
        ASSERT_EQ(level.has_value(), c.level.has_value()) << c.what;
        if (!level) continue;
        EXPECT_EQ(level->setting, kTriggerLevel) << c.what;
        EXPECT_EQ(level->value, *c.level) << c.what;
    }
}

// Quick steps of the position, each sent before the last one's read-back:
// each keeps the level from the settings as asked, so the trigger stays at
// 1 V however far the read-backs lag.
TEST(DisplayUnits, TriggerFollowsQuickStepsFromTheSettingsAsAsked) {
    const ScopeSettings readBack = TriggerOnChannelOne();
    PendingSettings pending;
    // Incremented before use, so the first number is 1; a change sent with number 0 is not kept as
    // pending.
    std::uint64_t number = 0;
    for (int position = 126; position >= 120; --position) {
        const SettingChange step{ScopeSetting::kPosition, 0, position};
        // The pending position and level are laid over the same old read-back, so each step starts
        // from the result of the one before.
        const std::optional<SettingChange> level = TriggerLevelKeepingVolts(step, pending.Asked(readBack));
        ASSERT_TRUE(level.has_value()) << position;
        pending.Sent(step, ++number);
        pending.Sent(*level, ++number);
    }
    const ScopeSettings asked = pending.Asked(readBack);
    EXPECT_EQ(asked.scale[0].position, 120);
    // Seven steps of one code take the level from 95 to 88, still 32 codes above the position of
    // 120.
    EXPECT_EQ(asked.triggerLevel, 88);
    EXPECT_NEAR(TriggerLevelToVolts(asked.triggerLevel, asked.scale[0]), 1.0, 1e-12);
}

}  // namespace
}  // namespace qvscope
