// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The frame history and the zoom as a user meets them: a stopped
// acquisition stepped back through the frames shown, every listener given
// the frame of the past but the rate and the history not, Run back to live;
// the wheel with Shift zooming about the pointer, a drag panning, a
// right-button box, a double click back to the whole record, the labels and
// the trace's rows following the zoom, the samples as dots past one per
// eight pixels, and the overview strip under a zoomed screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QImage>
#include <QJsonObject>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QWheelEvent>

#include <filesystem>
#include <memory>
#include <string>

#include "history_controller.h"
#include "history_strip.h"
#include "instrument_session.h"
#include "language.h"
#include "main_window.h"
#include "overview_strip.h"
#include "scope_controls.h"
#include "scope_dock_controller.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "test_application.h"
#include "trace_colours.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr double kRecordSeconds = 1e-2;  // 1 ms/div, the ten divisions
constexpr int kRecordPoints = 1200;

// 1 ms/div, CH1 at 1 V/div with its 0 V at code 95 and a flat trace at
// `volts`, one ADC sample a point.
std::shared_ptr<ShownFrame> Frame(std::uint64_t number, bool running, float volts = 1.0f, std::uint64_t changesRead = 0) {
    auto frame = std::make_shared<ShownFrame>();
    frame->number = number;
    frame->changesRead = changesRead;
    frame->settings.running = running;
    frame->settings.on = {true, false};
    frame->settings.timeIndex = 16;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 160, 0};
    frame->settings.triggerLevel = 128;
    frame->sampleRate = kRecordPoints / kRecordSeconds;
    frame->pointRate = frame->sampleRate;
    ShownTrace trace;
    trace.channel = 1;
    trace.scale = frame->settings.scale[0];
    trace.interval = kRecordSeconds / kRecordPoints;
    trace.firstTime = -kRecordSeconds / 2;
    trace.volts.assign(kRecordPoints, volts);
    frame->traces.push_back(trace);
    return frame;
}

// Pixels of `colour` along row `y` between the screen's edges.
int PixelsInRow(const QImage& image, const QRect& screen, int y, const QColor& colour) {
    int count = 0;
    for (int x = screen.left(); x <= screen.right(); ++x) count += (image.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
    return count;
}

// A session fed by hand, its screen, the strips and the controller, as the
// window wires them.
class FrameHistoryStepping : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_history_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        settings_ = std::make_unique<ViewerSettings>(QString::fromStdString((folder_ / "qvscope.ini").string()));
        window_ = std::make_unique<QWidget>();
        view_ = new ScopeView(window_.get());
        view_->resize(800, 600);
        strip_ = new HistoryStrip(window_.get());
        overview_ = new OverviewStrip(window_.get());
        session_ = std::make_unique<InstrumentSession>(nullptr, [this] { return now_; });
        QObject::connect(session_.get(), &InstrumentSession::frameArrived, view_, &ScopeView::ShowFrame);
        QObject::connect(session_.get(), &InstrumentSession::frameArrived, view_,
                         [this](const std::shared_ptr<const ShownFrame>& frame) { handedOn_.push_back(frame->number); });
        history_ = std::make_unique<HistoryController>(session_.get(), view_, strip_, overview_, settings_.get(),
                                                       window_.get());
        session_->ShowLink(LinkStatus{LinkState::kConnected, {}});
    }
    void TearDown() override {
        history_.reset();
        session_.reset();
        window_.reset();
        std::filesystem::remove_all(folder_);
    }
    // Five frames while running, then the stopped instrument's record read again.
    void RunFiveThenStop() {
        for (std::uint64_t n = 1; n <= 5; ++n) Show(Frame(n, true));
        Show(Frame(6, false));
    }
    void Show(std::shared_ptr<const ShownFrame> frame) {
        now_ += 20;
        session_->Show(std::move(frame));
    }
    std::uint64_t ShownNumber() const { return view_->frame() ? view_->frame()->number : 0; }

    std::filesystem::path folder_;
    std::int64_t now_ = 0;
    std::unique_ptr<ViewerSettings> settings_;
    std::unique_ptr<QWidget> window_;
    ScopeView* view_ = nullptr;
    HistoryStrip* strip_ = nullptr;
    OverviewStrip* overview_ = nullptr;
    std::unique_ptr<InstrumentSession> session_;
    std::unique_ptr<HistoryController> history_;
    std::vector<std::uint64_t> handedOn_;
};

TEST_F(FrameHistoryStepping, KeepsTheAcquisitionsAndShowsTheStripOnlyWhenStopped) {
    for (std::uint64_t n = 1; n <= 5; ++n) Show(Frame(n, true));
    EXPECT_EQ(history_->history().size(), 5u);
    EXPECT_TRUE(strip_->isHidden()) << "running: the screen keeps its height";
    Show(Frame(6, false));
    Show(Frame(7, false));
    EXPECT_EQ(history_->history().size(), 5u) << "a stopped instrument's record read again is no new frame";
    EXPECT_FALSE(strip_->isHidden());
    EXPECT_EQ(history_->history().newest().frame->number, 5u);
}

TEST_F(FrameHistoryStepping, StepsBackHandingThePastOnWithoutCountingIt) {
    RunFiveThenStop();
    const std::uint64_t counted = session_->framesShown();
    handedOn_.clear();
    history_->Step(-1);
    EXPECT_EQ(ShownNumber(), 4u);
    history_->Step(-2);
    EXPECT_EQ(ShownNumber(), 2u);
    ASSERT_TRUE(history_->shownIndex());
    EXPECT_EQ(*history_->shownIndex(), 1u);
    history_->Step(-10);  // stops at the oldest
    EXPECT_EQ(ShownNumber(), 1u);
    EXPECT_EQ(handedOn_, (std::vector<std::uint64_t>{4, 2, 1}));
    EXPECT_EQ(session_->framesShown(), counted);
    EXPECT_EQ(session_->lastFrame()->number, 6u) << "the last frame is still the instrument's";
    EXPECT_EQ(session_->shownFrame(), view_->frame()) << "what saving a frame saves";
    EXPECT_EQ(history_->history().size(), 5u) << "a frame of the past is not recorded again";
    // The slider stands on it; the stopped instrument's frames do not replace it.
    EXPECT_EQ(strip_->findChild<QSlider*>("historySlider")->value(), 0);
    Show(Frame(8, false));
    EXPECT_EQ(ShownNumber(), 1u);
    EXPECT_EQ(session_->acquisitionState(), AcquisitionState::kStop);
}

TEST_F(FrameHistoryStepping, TheSliderAndTheKeysStepToo) {
    window_->show();
    RunFiveThenStop();
    strip_->findChild<QSlider*>("historySlider")->setValue(2);
    EXPECT_EQ(ShownNumber(), 3u);
    QAction* back = nullptr;
    for (QAction* action : history_->actions()) {
        if (action->objectName() == "shortcutHistoryBack") back = action;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    back->trigger();
    EXPECT_EQ(ShownNumber(), 2u);
}

TEST_F(FrameHistoryStepping, RunOrANewSettingGoesBackToLive) {
    RunFiveThenStop();
    history_->Step(-3);
    EXPECT_EQ(ShownNumber(), 2u);
    Show(Frame(7, false, 1.0f, 1));  // the read-back of a change made meanwhile
    EXPECT_EQ(ShownNumber(), 7u);
    EXPECT_FALSE(history_->shownIndex());
    EXPECT_FALSE(session_->pastFrame());
    history_->Step(-1);
    EXPECT_EQ(ShownNumber(), 4u);
    Show(Frame(9, true));  // Run
    EXPECT_EQ(ShownNumber(), 9u);
    EXPECT_TRUE(strip_->isHidden());
    EXPECT_EQ(history_->history().newest().frame->number, 9u);
    history_->Step(-1);  // running: no stepping
    EXPECT_EQ(ShownNumber(), 9u);
}

TEST_F(FrameHistoryStepping, TheScopePanelKeepsTheInstrumentsSettingsWhileThePastIsShown) {
    ScopeControls controls;
    ScopeDockController dock(session_.get(), &controls);
    for (std::uint64_t n = 1; n <= 3; ++n) Show(Frame(n, true));
    auto stopped = Frame(4, false);
    stopped->settings.timeIndex = 12;
    Show(stopped);
    history_->Step(-1);
    EXPECT_EQ(ShownNumber(), 2u);
    EXPECT_EQ(view_->frame()->settings.timeIndex, 16);
    ASSERT_TRUE(controls.Asked());
    EXPECT_EQ(controls.Asked()->timeIndex, 12);
    EXPECT_FALSE(controls.Asked()->running);
}

// A change of language builds the controller anew: the frames kept and the
// one shown go over to the new one.
TEST_F(FrameHistoryStepping, ARebuiltControllerTakesOverTheHistory) {
    RunFiveThenStop();
    history_->Step(-2);
    HistoryController::State state = history_->Release();
    history_ = std::make_unique<HistoryController>(session_.get(), view_, strip_, overview_, settings_.get(), window_.get());
    history_->Adopt(std::move(state));
    EXPECT_EQ(history_->history().size(), 5u);
    ASSERT_TRUE(history_->shownIndex());
    EXPECT_EQ(*history_->shownIndex(), 2u);
    history_->Step(-1);
    EXPECT_EQ(ShownNumber(), 2u);
}

TEST_F(FrameHistoryStepping, LiveFromTheStripShowsTheInstrumentsFrameAgain) {
    RunFiveThenStop();
    history_->Step(-2);
    history_->ShowLive();
    EXPECT_EQ(ShownNumber(), 6u);
    EXPECT_FALSE(session_->pastFrame());
}

TEST_F(FrameHistoryStepping, SmallerBoundsDropFramesAndAreKept) {
    RunFiveThenStop();
    history_->Step(-4);
    EXPECT_EQ(ShownNumber(), 1u);
    history_->SetBounds({2, kDefaultHistoryBytes});
    EXPECT_EQ(history_->history().size(), 2u);
    EXPECT_EQ(ShownNumber(), 4u) << "the frame shown was dropped: the oldest kept";
    EXPECT_EQ(settings_->History(), (HistoryBounds{2, kDefaultHistoryBytes}));
    // The next run's history starts with them.
    HistoryController next(session_.get(), view_, strip_, overview_, settings_.get(), window_.get());
    EXPECT_EQ(next.history().bounds(), (HistoryBounds{2, kDefaultHistoryBytes}));
}

TEST_F(FrameHistoryStepping, SetupRoundTripsAndIgnoresWhatItCannotUse) {
    history_->SetBounds({300, std::size_t{64} << 20});
    view_->SetZoom(ViewWindow{0.25, 0.5, 10.0, 200.0});
    const QJsonObject saved = history_->SaveSetup();
    history_->SetBounds({});
    view_->ResetZoom();
    QJsonObject withUnknown = saved;
    withUnknown["unknown"] = "kept out";
    history_->LoadSetup(withUnknown);
    EXPECT_EQ(history_->history().bounds(), (HistoryBounds{300, std::size_t{64} << 20}));
    EXPECT_EQ(view_->display().zoom, (ViewWindow{0.25, 0.5, 10.0, 200.0}));
    // Missing and malformed keys keep what is there.
    history_->LoadSetup(QJsonObject{{"frames", "many"}, {"bytes", -5}, {"zoom", QJsonObject{{"width", 7.0}}}});
    EXPECT_EQ(history_->history().bounds(), (HistoryBounds{300, std::size_t{64} << 20}));
    EXPECT_EQ(view_->display().zoom, (ViewWindow{0.25, 0.5, 10.0, 200.0}));
}

TEST_F(FrameHistoryStepping, TheOverviewShowsWhileZoomedWithItsBoxAndPansTheZoom) {
    Show(Frame(1, true));
    EXPECT_TRUE(overview_->isHidden());
    view_->SetZoom(ZoomedAcross(ViewWindow{}, 4.0, 0.5));
    EXPECT_FALSE(overview_->isHidden());
    overview_->resize(800, OverviewStrip::kHeight);
    const QRect area = overview_->ScreenArea();
    EXPECT_NEAR(overview_->WindowBox().width(), area.width() / 4.0, 1e-9);
    EXPECT_NEAR(overview_->WindowBox().center().x(), area.left() + area.width() / 2.0, 1e-9);
    // The whole record drawn small: CH1's line across the strip, in its
    // colour in the box and dimmed beside it.
    const QImage strip = overview_->grab().toImage();
    int row = area.top();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (PixelsInRow(strip, area, y, TraceColour(1)) > PixelsInRow(strip, area, row, TraceColour(1))) row = y;
    }
    EXPECT_GE(PixelsInRow(strip, area, row, TraceColour(1)), area.width() / 4 - 2);
    EXPECT_LT(PixelsInRow(strip, area, row, ScreenBackground()), area.width() / 4);
    // Pressed near the left end: the box moves there, as far as the record goes.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(area.left() + 5, 20), overview_->mapToGlobal(QPointF(area.left() + 5, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overview_, &press);
    EXPECT_DOUBLE_EQ(view_->display().zoom.left, 0.0);
    view_->ResetZoom();
    EXPECT_TRUE(overview_->isHidden());
}

// The screen alone, a frame shown, as a user zooms it.
class ScreenZoom : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        view_.resize(800, 600);
        view_.show();
        view_.ShowFrame(Frame(1, true));
        QObject::connect(&view_, &ScopeView::timeStepped, &view_, [this](int n) { timeSteps_ += n; });
        QObject::connect(&view_, &ScopeView::positionDragged, &view_, [this](int, int) { ++positions_; });
    }
    ScreenLayout Layout() const { return view_.Layout(); }
    void Wheel(QPointF at, int eighths, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view_.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view_, &event);
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view_.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view_, &event);
    }
    void Drag(QPointF from, QPointF to, Qt::MouseButton button) {
        Mouse(QEvent::MouseButtonPress, from, button, button);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, button);
        Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // The row CH1's flat +1 V trace (code 127) is painted on, by the layout.
    int TraceRow() const { return static_cast<int>(Layout().screen.top() + Layout().mapping.YOfCode(127.0)); }

    ScopeView view_;
    int timeSteps_ = 0;
    int positions_ = 0;
};

TEST_F(ScreenZoom, ShiftWheelZoomsAcrossAboutThePointerAndPlainWheelStillStepsTime) {
    const QRect s = Layout().screen;
    const QPointF quarter(s.left() + s.width() / 4.0, s.center().y());
    const double timeThere = Layout().mapping.TimeOfX(quarter.x() - s.left());
    Wheel(quarter, 240, Qt::ShiftModifier);  // two notches: twice
    EXPECT_NEAR(view_.display().zoom.HorizontalZoom(), 2.0, 1e-9);
    EXPECT_NEAR(Layout().mapping.TimeOfX(quarter.x() - s.left()), timeThere, 1e-12);
    EXPECT_NEAR(Layout().mapping.ShownSecondsPerDiv(), 0.5e-3, 1e-15);
    EXPECT_EQ(timeSteps_, 0);
    Wheel(quarter, 120, Qt::NoModifier);
    EXPECT_EQ(timeSteps_, 1);
    Wheel(quarter, 120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(view_.display().zoom.VerticalZoom(), std::sqrt(2.0), 1e-9);
}

TEST_F(ScreenZoom, TheTraceMovesToTheZoomedRowAndTheLabelsSayTheZoom) {
    const QRect s = Layout().screen;
    const int before = TraceRow();
    const QImage whole = view_.grab().toImage();
    EXPECT_GT(PixelsInRow(whole, s, before, TraceColour(1)), s.width() / 2);
    view_.SetZoom(ZoomedUp(ViewWindow{}, 2.0, 0.25));
    const int after = TraceRow();
    ASSERT_GT(std::abs(after - before), 50);
    const QImage zoomed = view_.grab().toImage();
    EXPECT_GT(PixelsInRow(zoomed, s, after, TraceColour(1)), s.width() / 2);
    EXPECT_LT(PixelsInRow(zoomed, s, before, TraceColour(1)), 10);
    // The scale labels along the bottom are redrawn for the zoomed scale and its mark.
    const QRect labels(s.left(), s.bottom() - 18, s.width(), 16);
    int differing = 0;
    for (int y = labels.top(); y <= labels.bottom(); ++y) {
        for (int x = labels.left(); x <= labels.right(); ++x) differing += whole.pixel(x, y) != zoomed.pixel(x, y);
    }
    EXPECT_GT(differing, 100);
    EXPECT_EQ(ZoomLabel(view_.display().zoom), "zoom x2 up");
    EXPECT_EQ(ZoomLabel(ZoomedAcross(ViewWindow{}, 4.0, 0.5)), "zoom x4");
    EXPECT_EQ(ZoomLabel(ZoomedUp(ZoomedAcross(ViewWindow{}, 4.0, 0.5), 2.0, 0.5)), "zoom x4 across, x2 up");
    EXPECT_TRUE(ZoomLabel(ViewWindow{}).isEmpty());
}

TEST_F(ScreenZoom, DragPansRightBoxZoomsDoubleClickShowsTheWhole) {
    const QRect s = Layout().screen;
    // Not zoomed, a drag on the picture does nothing.
    Drag(QPointF(s.center()), QPointF(s.center()) + QPointF(100, 0), Qt::LeftButton);
    EXPECT_FALSE(view_.display().zoom.Zoomed());
    // A right-button box from a quarter to a half across, the top half up.
    const QPointF from(s.left() + s.width() * 0.25, s.top());
    const QPointF to(s.left() + s.width() * 0.5, s.top() + s.height() * 0.5);
    Drag(from, to, Qt::RightButton);
    EXPECT_NEAR(view_.display().zoom.left, 0.25, 0.01);
    EXPECT_NEAR(view_.display().zoom.width, 0.25, 0.01);
    EXPECT_NEAR(view_.display().zoom.bottom, 127.5, 1.0);
    // Dragged right by half the screen: earlier times come in.
    const double left = view_.display().zoom.left;
    Drag(QPointF(s.center()), QPointF(s.center()) + QPointF(s.width() / 2.0, 0), Qt::LeftButton);
    EXPECT_NEAR(view_.display().zoom.left, left - view_.display().zoom.width / 2, 1e-3);
    // A marker keeps its drag on a zoomed screen: CH1's 0 V (code 95) is in view.
    view_.SetZoom(ZoomedAcross(ViewWindow{}, 2.0, 0.5));
    const double zeroRow = s.top() + Layout().mapping.YOfCode(95.0);
    Drag(QPointF(s.left() - kMarkerMargin / 2.0, zeroRow), QPointF(s.left() - kMarkerMargin / 2.0, zeroRow - 40),
         Qt::LeftButton);
    EXPECT_EQ(positions_, 1);
    EXPECT_NEAR(view_.display().zoom.HorizontalZoom(), 2.0, 1e-9);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(s.center()), view_.mapToGlobal(QPointF(s.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view_, &click);
    EXPECT_FALSE(view_.display().zoom.Zoomed());
}

TEST_F(ScreenZoom, SamplesBecomeDotsPastOnePerEightPixels) {
    const QRect s = Layout().screen;
    const auto dotRowPixels = [&] {
        const int row = TraceRow() - 2;  // above the one-pixel line: only a dot reaches there
        return PixelsInRow(view_.grab().toImage(), s, row, TraceColour(1));
    };
    EXPECT_EQ(dotRowPixels(), 0);
    view_.SetZoom(ZoomedAcross(ViewWindow{}, 8.0, 0.5));  // about 5 pixels a sample
    EXPECT_FALSE(SamplesShownAsDots(Layout(), *view_.frame()));
    EXPECT_EQ(dotRowPixels(), 0);
    view_.SetZoom(ZoomedAcross(ViewWindow{}, 16.0, 0.5));  // about 10 pixels a sample
    EXPECT_TRUE(SamplesShownAsDots(Layout(), *view_.frame()));
    const double samplesShown = kDivisionsX * Layout().mapping.ShownSecondsPerDiv() * view_.frame()->sampleRate;
    // A dot of about three pixels a sample, the line through them still drawn.
    EXPECT_GT(dotRowPixels(), samplesShown * 1.5);
    EXPECT_GT(PixelsInRow(view_.grab().toImage(), s, TraceRow(), TraceColour(1)), s.width() / 2);
}

// As a bench scope's zoom window stays over the main one: a new time base
// keeps the window's place and factor, and the zoomed time/div follows.
TEST_F(ScreenZoom, ANewTimeBaseKeepsTheZoomWindow) {
    const ViewWindow window = ZoomedAcross(ViewWindow{}, 4.0, 0.25);
    view_.SetZoom(window);
    auto slower = Frame(2, true);
    slower->settings.timeIndex = 17;
    view_.ShowFrame(slower);
    EXPECT_EQ(view_.display().zoom, window);
    EXPECT_DOUBLE_EQ(Layout().mapping.ShownSecondsPerDiv(), qv::client::SecondsPerDivision(17) / 4.0);
}

TEST_F(ScreenZoom, XyAndRollAreDrawnWhole) {
    view_.SetZoom(ZoomedAcross(ViewWindow{}, 4.0, 0.5));
    auto roll = Frame(2, true);
    roll->view = ScreenView::kRoll;
    view_.ShowFrame(roll);
    EXPECT_FALSE(Layout().mapping.window.Zoomed());
    EXPECT_TRUE(ZoomLabel(Layout().mapping.window).isEmpty());
    view_.ShowFrame(Frame(3, true));
    EXPECT_TRUE(Layout().mapping.window.Zoomed()) << "the zoom kept for the next frame against time";
}

// The strips under the screen at the laptop's size: the screen keeps most of
// the height, well above its least (everything at once: main_window_layout_test).
TEST(HistoryAndZoomLayout, StripsLeaveTheScreenUsableAt1366x768) {
    TestApplication();
    UseFreshSettings("qvscope_history_layout");
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    window.findChild<HistoryStrip*>()->show();
    window.findChild<OverviewStrip*>()->show();
    ProcessEventsUntil([] { return false; }, 50ms);
    EXPECT_GE(window.scopeView()->height(), 380);
    EXPECT_LE(window.findChild<HistoryStrip*>()->height(), 40);
    EXPECT_LE(window.minimumSizeHint().width(), 1024);
    EXPECT_LE(window.minimumSizeHint().height(), 640);
    ASSERT_NE(window.history(), nullptr);
    EXPECT_NE(window.findChild<QAction*>("historyBounds"), nullptr);
}

// A change of language builds the window's controllers anew around the same
// screen: the frames kept and the zoom stay.
TEST(HistoryAndZoomLayout, ALanguageChangeKeepsTheHistoryAndTheZoom) {
    TestApplication();
    UseFreshSettings("qvscope_history_language");
    ASSERT_EQ(InstallTranslation(TestApplication(), "en"), "en");
    MainWindow window;
    window.show();
    HistoryController::State seeded;
    for (std::uint64_t n = 1; n <= 3; ++n) seeded.history.Record(Frame(n, true));
    window.history()->Adopt(std::move(seeded));
    const ViewWindow zoom = ZoomedAcross(ViewWindow{}, 3.0, 0.5);
    window.scopeView()->SetZoom(zoom);
    const QString fileMenu = window.menuBar()->actions().value(0)->text();
    window.findChild<QAction*>("language_zh_CN")->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.menuBar()->actions().value(0)->text() != fileMenu; }, 2s));
    EXPECT_EQ(window.history()->history().size(), 3u);
    EXPECT_EQ(window.scopeView()->display().zoom, zoom);
    InstallTranslation(TestApplication(), "en");
    ProcessEventsUntil([] { return false; }, 20ms);
}

}  // namespace
}  // namespace qvscope
