// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's controls under the keyboard while read-backs keep coming: each
// key press steps from the value asked for, not from a read-back taken
// before it went out; a focused box still shows a read-back it did not ask
// for (a dragged marker's), unless digits are being typed into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <vector>

#include "code_spin_box.h"
#include "scope_controls.h"
#include "test_application.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

class FocusedScopeControls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        settings_.on = {true, true};
        settings_.scale[0] = qv::client::ChannelScale{9, 128, 0};
        controls_.ShowSettings(settings_, 0);
        // The worker's numbers for what went out, as the dock's controller gives them.
        QObject::connect(&controls_, &ScopeControls::changeRequested, &controls_, [this](const SettingChange& change) {
            sent_.push_back(change);
            controls_.MarkSent(change, sent_.size());
        });
        controls_.show();
        controls_.activateWindow();
    }
    void Focus(QWidget* widget) {
        widget->setFocus();
        ASSERT_TRUE(ProcessEventsUntil([&] { return widget->hasFocus(); }, 5s)) << "no focus on the offscreen platform";
    }
    static void Press(QWidget* widget, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &release);
    }

    ScopeControls controls_;
    qv::client::ScopeSettings settings_;
    std::vector<SettingChange> sent_;
};

TEST_F(FocusedScopeControls, FiveKeyPressesStepFiveTimesWhileReadBacksLag) {
    auto* volts = controls_.findChild<QComboBox*>("voltsDiv1");
    ASSERT_NE(volts, nullptr);
    Focus(volts);
    for (int press = 0; press < 5; ++press) {
        Press(volts, Qt::Key_Up);
        controls_.ShowSettings(settings_, 0);  // a frame read before the changes went out
    }
    EXPECT_EQ(volts->currentData().toInt(), 4);
    ASSERT_EQ(sent_.size(), 5u);
    for (std::size_t i = 0; i < sent_.size(); ++i) EXPECT_EQ(sent_[i].value, 8 - static_cast<int>(i)) << i;
    settings_.scale[0].voltsIndex = 4;
    controls_.ShowSettings(settings_, sent_.size());
    EXPECT_EQ(volts->currentData().toInt(), 4);
    settings_.scale[0].voltsIndex = 7;  // what the instrument kept of a refused last step
    controls_.ShowSettings(settings_, sent_.size());
    EXPECT_EQ(volts->currentData().toInt(), 7);
}

TEST_F(FocusedScopeControls, FocusedPositionBoxShowsADraggedMarkersReadBack) {
    auto* position = controls_.findChild<CodeSpinBox*>("position1");
    ASSERT_NE(position, nullptr);
    Focus(position);
    settings_.scale[0].position = 95;
    controls_.ShowSettings(settings_, 0);
    EXPECT_EQ(position->code(), 95);
    EXPECT_EQ(position->text(), "1.00 div");
    EXPECT_TRUE(sent_.empty()) << "a read-back is not sent back";
}

TEST_F(FocusedScopeControls, DigitsBeingTypedAreNotOverwritten) {
    auto* position = controls_.findChild<CodeSpinBox*>("position1");
    ASSERT_NE(position, nullptr);
    Focus(position);
    position->findChild<QLineEdit*>()->selectAll();
    Press(position, Qt::Key_1, "1");
    Press(position, Qt::Key_Period, ".");
    Press(position, Qt::Key_5, "5");
    settings_.scale[0].position = 90;
    controls_.ShowSettings(settings_, 0);
    EXPECT_EQ(position->text(), "1.5");
    Press(position, Qt::Key_Return);
    ASSERT_FALSE(sent_.empty());
    EXPECT_EQ(sent_.back().setting, ScopeSetting::kPosition);
    EXPECT_EQ(sent_.back().value, 79) << "1.5 divisions above the centre line";
}

}  // namespace
}  // namespace qvscope
