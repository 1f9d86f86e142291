// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's controls in a scope user's units: volts/div at the probe tip,
// the position in divisions with its offset in volts, the trigger level in
// volts of its channel, the horizontal position in seconds from the trigger;
// typed values and arrow presses go out as the nearest code, and moving the
// trigger's channel takes the trigger level with it.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <vector>

#include "code_spin_box.h"
#include "scope_controls.h"
#include "scope_dock_controller.h"
#include "test_application.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr int kHalfVoltIndex = 5;
constexpr int kOneVoltIndex = 6;
constexpr int kTwoVoltsIndex = 7;
constexpr int kOneMicroIndex = 7;

// The controls wired as the dock's controller wires them, to a record of
// what went out instead of an instrument.
class ScopeUnits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        settings_.on = {true, true};
        settings_.scale[0] = qv::client::ChannelScale{kOneVoltIndex, 127, QV_PROBE_X1};
        settings_.scale[1] = qv::client::ChannelScale{kOneVoltIndex, 127, QV_PROBE_X1};
        settings_.timeIndex = kOneMicroIndex;
        settings_.triggerFraction = 0.5;
        settings_.triggerChannel = 1;
        settings_.triggerLevel = 95;  // 1 V on CH1
        SendControlChanges(&controls_, [this](const SettingChange& change) {
            sent_.push_back(change);
            return static_cast<std::uint64_t>(sent_.size());
        });
        Show();
        controls_.show();
    }
    void Show() { controls_.ShowSettings(settings_, sent_.size()); }
    template <typename T>
    T* Child(const char* name) {
        T* child = controls_.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Text(const char* name) {
        auto* box = Child<CodeSpinBox>(name);
        return box ? box->text() : QString();
    }
    QString Beside(const char* name) {
        auto* label = Child<QLabel>(name);
        return label ? label->text() : QString();
    }
    static void Type(CodeSpinBox* box, const QString& text) {
        box->findChild<QLineEdit*>()->setText(text);
        emit box->editingFinished();
    }
    std::vector<SettingChange> SentOf(ScopeSetting setting) const {
        std::vector<SettingChange> found;
        for (const SettingChange& change : sent_) {
            if (change.setting == setting) found.push_back(change);
        }
        return found;
    }

    ScopeControls controls_;
    qv::client::ScopeSettings settings_;
    std::vector<SettingChange> sent_;
};

TEST_F(ScopeUnits, VoltsPerDivisionFollowsTheProbe) {
    settings_.scale[0] = qv::client::ChannelScale{kHalfVoltIndex, 127, QV_PROBE_X10};
    Show();
    auto* volts = Child<QComboBox>("voltsDiv1");
    ASSERT_NE(volts, nullptr);
    EXPECT_EQ(volts->currentText(), "5.000 V") << "500 mV/div at x10, as the screen's label reads it";
    EXPECT_EQ(volts->itemText(0), "100.0 mV");
    EXPECT_EQ(volts->itemText(volts->count() - 1), "200.0 V");
    EXPECT_EQ(Child<QComboBox>("voltsDiv2")->currentText(), "1.000 V") << "CH2 still at x1";
    settings_.scale[0].probeCode = QV_PROBE_X1;
    Show();
    EXPECT_EQ(volts->currentText(), "500.0 mV");
}

TEST_F(ScopeUnits, PositionInDivisionsWithItsOffsetSendsTheNearestCode) {
    settings_.scale[0] = qv::client::ChannelScale{kHalfVoltIndex, 95, QV_PROBE_X10};
    Show();
    EXPECT_EQ(Text("position1"), "1.00 div");
    EXPECT_EQ(Beside("position1Beside"), "5.000 V") << "1 division at 5 V/div";
    auto* position = Child<CodeSpinBox>("position1");
    ASSERT_NE(position, nullptr);
    Type(position, "-0.5 div");
    ASSERT_EQ(SentOf(ScopeSetting::kPosition).size(), 1u);
    EXPECT_EQ(SentOf(ScopeSetting::kPosition).back().value, 143);
    EXPECT_EQ(Text("position1"), "-0.50 div") << "the value asked for while it is pending";
    position->stepBy(1);
    EXPECT_EQ(SentOf(ScopeSetting::kPosition).back().value, 141) << "Up: one step of the instrument's higher";
    Type(position, "nonsense");
    EXPECT_EQ(SentOf(ScopeSetting::kPosition).size(), 2u) << "not a number: nothing sent";
    EXPECT_EQ(Text("position1"), "-0.44 div");
}

TEST_F(ScopeUnits, TriggerLevelInVoltsOfItsSourceChannel) {
    settings_.triggerChannel = 2;
    settings_.scale[1] = qv::client::ChannelScale{kTwoVoltsIndex, 127, QV_PROBE_X10};
    settings_.triggerLevel = 111;  // half a division up at 20 V/div
    Show();
    EXPECT_EQ(Text("triggerLevel"), "10.00 V");
    auto* level = Child<CodeSpinBox>("triggerLevel");
    ASSERT_NE(level, nullptr);
    Type(level, "-5V");
    ASSERT_EQ(SentOf(ScopeSetting::kTriggerLevel).size(), 1u);
    EXPECT_EQ(SentOf(ScopeSetting::kTriggerLevel).back().value, 135);
    level->stepBy(2);
    EXPECT_EQ(SentOf(ScopeSetting::kTriggerLevel).back().value, 131) << "two steps up";
    EXPECT_EQ(Text("triggerLevel"), "-2.500 V");
}

TEST_F(ScopeUnits, HorizontalPositionInSecondsFromTheTrigger) {
    settings_.triggerFraction = 0.25;
    Show();
    EXPECT_EQ(Text("horizontalPosition"), "2.500 us") << "the centre 2.5 divisions after the trigger";
    EXPECT_EQ(Beside("horizontalPositionBeside"), "25 %");
    Type(Child<CodeSpinBox>("horizontalPosition"), "-1us");
    ASSERT_EQ(SentOf(ScopeSetting::kHorizontalPosition).size(), 1u);
    EXPECT_EQ(SentOf(ScopeSetting::kHorizontalPosition).back().value, 60);
    EXPECT_EQ(Beside("horizontalPositionBeside"), "60 %");
}

TEST_F(ScopeUnits, TriggerLevelFollowsItsChannelsPosition) {
    auto* position = Child<CodeSpinBox>("position1");
    ASSERT_NE(position, nullptr);
    Type(position, "1");  // 0 V one division up: the 1 V trigger with it
    ASSERT_EQ(SentOf(ScopeSetting::kTriggerLevel).size(), 1u);
    EXPECT_EQ(SentOf(ScopeSetting::kTriggerLevel).back().value, 63);
    EXPECT_EQ(Text("triggerLevel"), "1.000 V") << "the level asked for, in volts of the position asked for";
    // Two steps more before any read-back: each from what was asked.
    position->stepBy(1);
    position->stepBy(1);
    EXPECT_EQ(SentOf(ScopeSetting::kTriggerLevel).back().value, 59);
    // CH2 moves: not the trigger's channel.
    Type(Child<CodeSpinBox>("position2"), "2");
    EXPECT_EQ(SentOf(ScopeSetting::kTriggerLevel).size(), 3u);
    // Volts/div doubled from the read-back: the 1 V trigger half as far from 0 V.
    settings_.scale[0].position = 61;
    settings_.triggerLevel = 61;  // a read-back with the trigger at 0 V
    Show();
    auto* volts = Child<QComboBox>("voltsDiv1");
    volts->setCurrentIndex(volts->findData(kTwoVoltsIndex));
    emit volts->activated(volts->currentIndex());
    EXPECT_EQ(SentOf(ScopeSetting::kTriggerLevel).size(), 3u) << "a 0 V trigger stays at 0 V";
}

TEST_F(ScopeUnits, BeforeTheSettingsAreReadAPositionGoesAlone) {
    controls_.ForgetPending();  // a new instrument, nothing read of it yet
    Type(Child<CodeSpinBox>("position1"), "1");
    EXPECT_EQ(SentOf(ScopeSetting::kPosition).size(), 1u);
    EXPECT_TRUE(SentOf(ScopeSetting::kTriggerLevel).empty()) << "no level from settings never read";
}

}  // namespace
}  // namespace qvscope
