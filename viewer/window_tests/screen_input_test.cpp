// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The screen as a bench scope's user handles it: the wheel steps the time
// base, or with Ctrl the volts/div of the channel under the pointer; a
// dragged marker follows the pointer with its value and stays where it was
// let go until its read-back; the keyboard's shortcuts reach their actions
// wherever the focus is, but for a spin box's own arrow keys; the cursors'
// readout is on the screen whichever dock is on top, and in the saved PNG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QVHardDll.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "code_spin_box.h"
#include "help_menu.h"
#include "roll_record.h"
#include "main_window.h"
#include "scope_controls.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "test_application.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

// 1 ms/div; CH1 at 1 V/div with its 0 V a division below the middle and a
// flat trace at +3 V, CH2 at 0.5 V/div with its 0 V three divisions up and no
// trace.
std::shared_ptr<const ShownFrame> InputFrame(std::uint64_t changesRead = 0) {
    auto frame = std::make_shared<ShownFrame>();
    frame->settings.on = {true, true};
    frame->settings.timeIndex = 16;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 160, 0};
    frame->settings.scale[1] = qv::client::ChannelScale{5, 32, 0};
    frame->settings.triggerLevel = 128;
    frame->changesRead = changesRead;
    ShownTrace trace;
    trace.channel = 1;
    trace.scale = frame->settings.scale[0];
    trace.interval = 1e-2 / 1200;
    trace.firstTime = -5e-3;
    trace.volts.assign(1200, 3.0f);
    frame->traces.push_back(trace);
    return frame;
}

class ScreenInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        view_.resize(800, 600);
        view_.show();
        view_.ShowFrame(InputFrame());
        connect(&view_, &ScopeView::timeStepped, [this](int n) { timeSteps_.push_back(n); });
        connect(&view_, &ScopeView::voltsStepped, [this](int c, int n) { voltSteps_.emplace_back(c, n); });
        connect(&view_, &ScopeView::positionDragged, [this](int c, int p) { positions_.emplace_back(c, p); });
    }
    template <typename Signal, typename Slot>
    void connect(ScopeView* view, Signal signal, Slot slot) {
        QObject::connect(view, signal, &view_, slot);
    }
    ScreenLayout Layout() const { return LayoutScreen(view_.rect(), view_.frame().get()); }
    // Where a sample code sits on the screen, in the view's pixels.
    double RowOfCode(double code) const { return Layout().screen.top() + Layout().mapping.YOfCode(code); }
    void Wheel(QPointF at, int eighths, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(at, view_.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view_, &event);
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view_.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view_, &event);
    }
    // Pixels of `colour` along the view's row `y` within the screen.
    int PixelsInRow(const QImage& image, int y, const QColor& colour) const {
        int count = 0;
        const QRect& s = Layout().screen;
        for (int x = s.left(); x <= s.right(); ++x) count += (image.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
        return count;
    }

    ScopeView view_;
    std::vector<int> timeSteps_;
    std::vector<std::pair<int, int>> voltSteps_;
    std::vector<std::pair<int, int>> positions_;
};

TEST_F(ScreenInput, WheelNotchesStepTheTimeBaseAwayFasterTowardsSlower) {
    const QPointF middle = Layout().screen.center();
    Wheel(middle, 120);
    Wheel(middle, -240);
    Wheel(middle, 60);  // half a notch, as a touchpad gives them: nothing yet
    EXPECT_EQ(timeSteps_, (std::vector<int>{1, -2}));
    Wheel(middle, 60);
    EXPECT_EQ(timeSteps_, (std::vector<int>{1, -2, 1}));
    EXPECT_TRUE(voltSteps_.empty());
}

TEST_F(ScreenInput, CtrlWheelStepsTheVoltsPerDivOfTheChannelUnderThePointer) {
    const double x = Layout().screen.center().x();
    Wheel(QPointF(x, RowOfCode(255 - 32) + 3), 120, Qt::ControlModifier);  // by CH2's 0 V
    Wheel(QPointF(x, RowOfCode(255 - 160 + 96) - 2), -120, Qt::ControlModifier);  // on CH1's trace at +3 V
    EXPECT_EQ(voltSteps_, (std::vector<std::pair<int, int>>{{1, 1}, {0, -1}}));
    EXPECT_EQ(view_.display().selectedChannel, 1);
    EXPECT_TRUE(timeSteps_.empty());
}

TEST_F(ScreenInput, DraggedZeroMarkerIsDrawnWhereThePointerHoldsItBeforeItIsLetGo) {
    const ScreenLayout layout = Layout();
    const double x = layout.screen.left() - kMarkerMargin / 2.0;
    const int to = static_cast<int>(RowOfCode(255 - 96));  // two divisions up from where CH1's 0 V is
    const QImage before = view_.grab().toImage();
    EXPECT_LT(PixelsInRow(before, to, TraceColour(1)), 10);
    Mouse(QEvent::MouseButtonPress, QPointF(x, RowOfCode(255 - 160)), Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPointF(x, to), Qt::LeftButton);
    const QImage held = view_.grab().toImage();
    // A dashed line across the screen in CH1's colour, before anything is sent.
    EXPECT_GT(PixelsInRow(held, to, TraceColour(1)), layout.screen.width() / 4);
    EXPECT_TRUE(positions_.empty());
    EXPECT_EQ(view_.display().drag.marker, Marker::kZero1);
    EXPECT_EQ(view_.display().selectedChannel, 1);
    Mouse(QEvent::MouseButtonRelease, QPointF(x, to), Qt::NoButton);
    ASSERT_EQ(positions_.size(), 1u);
    EXPECT_EQ(positions_[0].first, 0);
    EXPECT_NEAR(positions_[0].second, 96, 1);
    // Sent nowhere (no instrument): the marker is back where the frame has it.
    EXPECT_FALSE(view_.display().drag.Active());
}

TEST_F(ScreenInput, LetGoMarkerStaysWhereItWasLetGoUntilTheFrameWithItsReadBack) {
    QObject::connect(&view_, &ScopeView::triggerLevelDragged, &view_, [this](int) { view_.HoldDraggedMarkerUntil(5); });
    const double x = Layout().screen.right() + kMarkerMargin / 2.0;
    Mouse(QEvent::MouseButtonPress, QPointF(x, RowOfCode(255 - 128)), Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPointF(x, RowOfCode(255 - 60)), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPointF(x, RowOfCode(255 - 60)), Qt::NoButton);
    EXPECT_EQ(view_.display().drag.marker, Marker::kTriggerLevel);
    view_.ShowFrame(InputFrame(4));
    EXPECT_TRUE(view_.display().drag.Active()) << "a frame read before the change";
    view_.ShowFrame(InputFrame(5));
    EXPECT_FALSE(view_.display().drag.Active());
}

// Only what the screen draws can be grabbed: XY draws no markers and no
// cursors, roll no trigger markers; a press where they would be starts no
// drag and so sends nothing.
TEST_F(ScreenInput, OnlyTheMarkersDrawnInTheViewCanBeGrabbed) {
    enum class Spot { kZero1, kTriggerLevel, kTriggerPosition, kTime1, kVolts1 };
    struct Case {
        ScreenView view;
        Spot spot;
        Marker grabbed;
    };
    const std::vector<Case> cases = {
        {ScreenView::kYt, Spot::kZero1, Marker::kZero1},
        {ScreenView::kYt, Spot::kTriggerLevel, Marker::kTriggerLevel},
        {ScreenView::kYt, Spot::kTriggerPosition, Marker::kTriggerPosition},
        {ScreenView::kYt, Spot::kTime1, Marker::kTime1},
        {ScreenView::kYt, Spot::kVolts1, Marker::kVolts1},
        {ScreenView::kRoll, Spot::kZero1, Marker::kZero1},
        {ScreenView::kRoll, Spot::kTriggerLevel, Marker::kNone},
        {ScreenView::kRoll, Spot::kTriggerPosition, Marker::kNone},
        {ScreenView::kRoll, Spot::kTime1, Marker::kTime1},
        {ScreenView::kRoll, Spot::kVolts1, Marker::kVolts1},
        {ScreenView::kXy, Spot::kZero1, Marker::kNone},
        {ScreenView::kXy, Spot::kTriggerLevel, Marker::kNone},
        {ScreenView::kXy, Spot::kTriggerPosition, Marker::kNone},
        {ScreenView::kXy, Spot::kTime1, Marker::kNone},
        {ScreenView::kXy, Spot::kVolts1, Marker::kNone},
    };
    int levels = 0;
    QObject::connect(&view_, &ScopeView::triggerLevelDragged, &view_, [&levels](int) { ++levels; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << static_cast<int>(c.view) << ", spot " << static_cast<int>(c.spot));
        auto frame = std::const_pointer_cast<ShownFrame>(InputFrame());
        frame->view = c.view;
        if (c.view == ScreenView::kXy) frame->settings.ytFormat = QV_FORMAT_XY;
        if (c.view == ScreenView::kRoll) {
            frame->settings.ytFormat = QV_FORMAT_ROLL;
            frame->settings.timeIndex = kFastestRollTimeIndex;
        }
        view_.ShowFrame(frame);
        // Placed a division either side of this frame's trigger and centre.
        view_.SetDisplay(WithCursorsShown(view_.display(), &frame->settings, false, false, 1));
        view_.SetDisplay(WithCursorsShown(view_.display(), &frame->settings, true, true, 1));
        const ScreenLayout layout = Layout();
        const QRect& screen = layout.screen;
        const Cursors& cursors = view_.display().cursors;
        QPointF at;
        switch (c.spot) {
            case Spot::kZero1:
                at = {screen.left() - kMarkerMargin / 2.0, RowOfCode(frame->settings.scale[0].ZeroSample())};
                break;
            case Spot::kTriggerLevel:
                at = {screen.right() + kMarkerMargin / 2.0, RowOfCode(255.0 - frame->settings.triggerLevel)};
                break;
            case Spot::kTriggerPosition:
                at = {screen.left() + layout.mapping.XOfTime(0.0), screen.top() - kMarkerMargin / 2.0};
                break;
            case Spot::kTime1:
                at = {screen.left() + layout.mapping.XOfTime(cursors.time1), screen.center().y() + 0.0};
                break;
            case Spot::kVolts1:
                at = {screen.center().x() + 0.0,
                      screen.top() + layout.mapping.YOfVolts(cursors.volts1, frame->settings.scale[0])};
                break;
        }
        positions_.clear();
        levels = 0;
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        EXPECT_EQ(view_.display().drag.marker, c.grabbed);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(positions_.size() + levels, c.grabbed == Marker::kZero1 || c.grabbed == Marker::kTriggerLevel ? 1u : 0u);
        EXPECT_FALSE(view_.display().drag.Active());
    }
}

// A window of a fresh user showing a frame by hand, no instrument.
class WindowInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A folder of this run's own: the cases may run at once, each in its own process.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_input_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        TestApplication();
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    void SetUp() override {
        window_ = std::make_unique<MainWindow>();
        window_->resize(1200, 800);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(ProcessEventsUntil([&] { return window_->isActiveWindow(); }, 5s));
        window_->scopeView()->ShowFrame(InputFrame());
    }
    // The frame comes straight to the screen, not through the session: the
    // controls are enabled as a read-back would enable them.
    void EnableScopeControls() {
        auto* controls = window_->findChild<ScopeControls*>();
        ASSERT_NE(controls, nullptr);
        controls->setEnabled(true);
    }
    void ShowCursors() {
        ScopeView* view = window_->scopeView();
        view->SetDisplay(WithCursorsShown(view->display(), &view->frame()->settings, true, true, 1));
        ProcessEventsUntil([] { return false; }, 50ms);
    }
    // The readout box's corner of the screen, in the view's pixels.
    QRect ReadoutCorner() const {
        const QRect s = LayoutScreen(window_->scopeView()->rect(), window_->scopeView()->frame().get()).screen;
        return QRect(s.right() - 260, s.top() + 2, 258, 80);
    }
    static int DifferingPixels(const QImage& a, const QImage& b, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
        }
        return count;
    }
    void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }

    static inline std::filesystem::path folder_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(WindowInput, CursorReadoutIsOnTheScreenWithAnotherDockOnTop) {
    window_->findChild<QDockWidget*>("multimeterDock")->raise();
    ProcessEventsUntil([] { return false; }, 50ms);
    const QImage without = window_->scopeView()->grab().toImage();
    ShowCursors();
    const QImage with = window_->scopeView()->grab().toImage();
    EXPECT_GT(DifferingPixels(without, with, ReadoutCorner()), 200);
}

TEST_F(WindowInput, SavedPngHoldsTheCursorReadout) {
    const QString plain = QString::fromStdString((folder_ / "plain.png").string());
    const QString cursors = QString::fromStdString((folder_ / "cursors.png").string());
    ASSERT_TRUE(window_->SavePng(plain));
    ShowCursors();
    ASSERT_TRUE(window_->SavePng(cursors));
    const QRect corner = ReadoutCorner().translated(window_->scopeView()->mapTo(window_.get(), QPoint(0, 0)));
    EXPECT_GT(DifferingPixels(QImage(plain).convertToFormat(QImage::Format_RGB32),
                              QImage(cursors).convertToFormat(QImage::Format_RGB32), corner),
              200);
}

TEST_F(WindowInput, EachShortcutReachesItsActionFromTheScreenAndFromAFocusedList) {
    const std::vector<std::tuple<const char*, int, Qt::KeyboardModifiers>> keys = {
        {"shortcutRunStop", Qt::Key_R, Qt::ControlModifier},
        {"shortcutSingle", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
        {"shortcutAutoset", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier},
        {"shortcutFaster", Qt::Key_Right, Qt::ControlModifier},
        {"shortcutSlower", Qt::Key_Left, Qt::ControlModifier},
        {"shortcutVoltsSmaller", Qt::Key_Up, Qt::ControlModifier},
        {"shortcutVoltsLarger", Qt::Key_Down, Qt::ControlModifier},
        {"shortcutChannel1", Qt::Key_1, Qt::ControlModifier},
        {"shortcutChannel2", Qt::Key_2, Qt::ControlModifier},
        {"shortcutSelect1", Qt::Key_1, Qt::AltModifier},
        {"shortcutSelect2", Qt::Key_2, Qt::AltModifier},
    };
    auto* list = window_->findChild<QComboBox*>("timeDiv");
    ASSERT_NE(list, nullptr);
    EnableScopeControls();
    for (QWidget* focus : {static_cast<QWidget*>(window_->scopeView()), static_cast<QWidget*>(list)}) {
        focus->setFocus();
        ASSERT_TRUE(ProcessEventsUntil([&] { return focus->hasFocus(); }, 5s));
        for (const auto& [name, key, modifiers] : keys) {
            SCOPED_TRACE(std::string(name) + " with the focus on " + focus->metaObject()->className());
            auto* action = window_->findChild<QAction*>(name);
            ASSERT_NE(action, nullptr);
            int triggered = 0;
            const QMetaObject::Connection counting =
                QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
            Press(focus, key, modifiers);
            EXPECT_EQ(triggered, 1);
            QObject::disconnect(counting);
        }
    }
    // Alt+2 selected CH2: the volts/div keys step it.
    EXPECT_EQ(window_->scopeView()->display().selectedChannel, 2);
}

// In the window and in the scope's dock floated off it, a window of its own.
TEST_F(WindowInput, FocusedSpinBoxKeepsItsArrowKeys) {
    auto* position = window_->findChild<CodeSpinBox*>("position1");
    ASSERT_NE(position, nullptr);
    EnableScopeControls();
    auto* dock = window_->findChild<QDockWidget*>("scopeDock");
    auto* smaller = window_->findChild<QAction*>("shortcutVoltsSmaller");
    int triggered = 0;
    QObject::connect(smaller, &QAction::triggered, [&triggered] { ++triggered; });
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating dock" : "docked");
        dock->setFloating(floating);
        dock->raise();
        if (floating) dock->activateWindow();
        ASSERT_TRUE(ProcessEventsUntil([&] { return dock->isFloating() == floating && dock->isActiveWindow(); }, 5s));
        ASSERT_EQ(position->window() == window_.get(), !floating);
        position->setFocus();
        ASSERT_TRUE(ProcessEventsUntil([&] { return position->hasFocus(); }, 5s));
        triggered = 0;
        const int before = position->code();
        Press(position, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(triggered, 0);
        EXPECT_NE(position->code(), before);
    }
}

// The Help menu lists every shortcut with its keys, and which way the wheel steps.
TEST_F(WindowInput, HelpMenuListsTheShortcutsAndTheWheel) {
    QList<QAction*> shortcuts;
    for (QAction* action : window_->findChildren<QAction*>()) {
        if (action->objectName().startsWith("shortcut")) shortcuts.push_back(action);
    }
    ASSERT_EQ(shortcuts.size(), 14);  // the front panel's eleven, the history's two steps and the zoom's reset
    const QString text = ShortcutListText(shortcuts);
    for (const QAction* action : shortcuts) {
        EXPECT_TRUE(text.contains(action->text().toHtmlEscaped())) << action->text().toStdString();
        EXPECT_TRUE(text.contains(action->shortcut().toString(QKeySequence::NativeText))) << action->text().toStdString();
    }
    EXPECT_TRUE(text.contains("away from you faster"));
    EXPECT_NE(window_->findChild<QAction*>("helpShortcuts"), nullptr);
    EXPECT_NE(window_->findChild<QAction*>("helpAbout"), nullptr);
}

}  // namespace
}  // namespace qvscope
