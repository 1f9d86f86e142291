// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Wheel notches and key presses quicker than the read-backs: each step
// starts from the value last asked for, the read-back that holds it takes
// over, and a setting stops at the ends of its range.
#include <gtest/gtest.h>

#include "qv/client/scope_scales.h"
#include "setting_stepper.h"

namespace qvscope {
namespace {

constexpr SettingKey kTime{ScopeSetting::kTimeIndex, 0};
constexpr SettingKey kVolts2{ScopeSetting::kVoltsIndex, 1};
constexpr SettingKey kChannel1On{ScopeSetting::kChannelOn, 0};

qv::client::ScopeSettings Settings(int timeIndex) {
    qv::client::ScopeSettings settings;
    settings.timeIndex = timeIndex;
    settings.on = {true, false};
    settings.scale[1].voltsIndex = 4;
    return settings;
}

// Steps `key` and sends what it gives as the worker's change `number`.
int StepAndSend(SettingStepper& stepper, const SettingKey& key, int steps, std::uint64_t number) {
    const std::optional<SettingChange> change = stepper.Step(key, steps);
    if (!change) return -1;
    stepper.Sent(*change, number);
    return change->value;
}

TEST(SettingStepper, StepsBeforeTheirReadBacksAddUpAndTheReadBackTakesOver) {
    SettingStepper stepper;
    stepper.ShowSettings(Settings(10), 0);
    EXPECT_EQ(StepAndSend(stepper, kTime, -1, 1), 9);
    // Frames read before the changes went out still hold 10.
    stepper.ShowSettings(Settings(10), 0);
    EXPECT_EQ(StepAndSend(stepper, kTime, -1, 2), 8);
    stepper.ShowSettings(Settings(10), 1);
    EXPECT_EQ(StepAndSend(stepper, kTime, -1, 3), 7);
    // The read-back of the last change, here refused at 9: the next step is from what the instrument holds.
    stepper.ShowSettings(Settings(9), 3);
    EXPECT_EQ(StepAndSend(stepper, kTime, 2, 4), 11);
    // Another setting steps from its own read-back.
    EXPECT_EQ(StepAndSend(stepper, kVolts2, 1, 5), 5);
}

TEST(SettingStepper, StopsAtTheEndsOfTheRangeAndWithoutSettings) {
    SettingStepper stepper;
    EXPECT_FALSE(stepper.Step(kTime, 1)) << "no settings read yet";
    stepper.ShowSettings(Settings(0), 0);
    EXPECT_FALSE(stepper.Step(kTime, -1));
    stepper.ShowSettings(Settings(qv::client::kHighestTimeIndex - 1), 0);
    const std::optional<SettingChange> change = stepper.Step(kTime, 5);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->value, qv::client::kHighestTimeIndex);
    stepper.Clear();
    EXPECT_FALSE(stepper.Step(kTime, -1)) << "a new instrument's settings are still to be read";
}

TEST(SettingStepper, TogglesFromTheStateLastAskedFor) {
    SettingStepper stepper;
    stepper.ShowSettings(Settings(10), 0);
    std::optional<SettingChange> off = stepper.Toggle(kChannel1On);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->value, 0);
    stepper.Sent(*off, 1);
    stepper.ShowSettings(Settings(10), 0);  // read before the change: still on
    const std::optional<SettingChange> on = stepper.Toggle(kChannel1On);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->value, 1);
}

}  // namespace
}  // namespace qvscope
