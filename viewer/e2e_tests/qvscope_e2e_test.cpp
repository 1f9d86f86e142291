// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window against a qvsim child over TCP and over the virtual USB bus:
// it connects, shows the signals in the channels' colours, sends a control
// change the instrument keeps, steps settings from the wheel and the
// keyboard's shortcuts, survives the instrument going away and coming back,
// and saves CSV and PNG. One case runs the built qvscope under a real
// X server (xvfb-run).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTranslator>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator_panel.h"
#include "history_controller.h"
#include "code_spin_box.h"
#include "chip_choice_button.h"
#include "decode_panel.h"
#include "decode_rows_view.h"
#include "language.h"
#include "fft_view.h"
#include "main_window.h"
#include "multimeter_controller.h"
#include "measurement_chips.h"
#include "measurement_panel.h"
#include "multimeter_panel.h"
#include "qv/client/scope_settings.h"
#include "references_controller.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "qv/testing/qvsim_child.h"
#include "qv/testing/sigrok_cli.h"
#include "trace_colours.h"
#include "trace_measurements.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;
using qv::test::ChildProcess;
using qv::test::ChildResult;
using qv::test::QvsimChild;

enum class Link { kTcp, kUsb };

constexpr int kLabelBand = 24;

// Runs the event loop until `done` holds, at most `limit`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// One application for every case, made once the environment is set and
// gone before the program's exit (Qt's objects must not outlive it).
QApplication* application = nullptr;

QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "qvscope_e2e_tests";
    static char* argv[] = {name, nullptr};
    if (application == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        application = new QApplication(argc, argv);
        QApplication::setOrganizationName("qvscope");
        QApplication::setApplicationName("qvscope");
    }
    return *application;
}

class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete application;
        application = nullptr;
    }
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class QvscopeAgainstQvsim : public ::testing::TestWithParam<Link> {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_e2e_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ::setenv("QV_USB_SIM", Socket().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        TestApplication();
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void SetUp() override {
        StartSim("0");
        window_ = std::make_unique<MainWindow>();
        window_->resize(1200, 800);
        window_->show();
    }
    void TearDown() override {
        window_.reset();
        StopSim();
    }

    void StartSim(const std::string& port, const std::string& ch1 = "square,freq=1M,vpp=2",
                  const std::string& ch2 = "sine,freq=250k,vpp=1") {
        sim_ = std::make_unique<QvsimChild>(
            std::vector<std::string>{"--tcp", port, "--usb-bus", Socket(), "--ch1", ch1, "--ch2", ch2});
        ASSERT_TRUE(sim_->WaitForOut("qvsim: ready", 10s)) << sim_->err();
        port_ = sim_->TcpPort();
        ASSERT_NE(port_, 0) << sim_->out();
    }
    void StopSim() {
        if (!sim_) return;
        sim_->Signal(SIGTERM);
        sim_->Finish(5s);
        sim_.reset();
    }

    static std::string Socket() { return (folder_ / "bus.sock").string(); }
    static std::string File(const std::string& name) { return (folder_ / name).string(); }

    InstrumentTarget Target() const {
        if (GetParam() == Link::kUsb) return InstrumentTarget{std::nullopt, 0};
        return InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:" + std::to_string(port_)), 0};
    }

    void OpenAndWaitForFrames(std::uint64_t frames = 3) {
        window_->Open(Target());
        ASSERT_TRUE(WaitUntil([&] { return window_->framesShown() >= frames; }, 20s))
            << "frames shown: " << window_->framesShown();
    }

    // CH1's position box with the keyboard's focus; null when it cannot have it.
    CodeSpinBox* FocusedPositionBox() {
        auto* position = window_->findChild<CodeSpinBox*>("position1");
        if (position == nullptr) return nullptr;
        window_->activateWindow();
        position->setFocus();
        return WaitUntil([&] { return position->hasFocus(); }, 5s) ? position : nullptr;
    }

    // Drags the marker beside the screen's `edge` from the sample code `from` to `to`, as a mouse would.
    enum class Edge { kLeft, kRight };
    void DragMarker(Edge edge, int from, int to) {
        ScopeView* view = window_->scopeView();
        const ScreenLayout layout = LayoutScreen(view->rect(), window_->lastFrame().get());
        const double x = edge == Edge::kRight ? layout.screen.right() + kMarkerMargin / 2.0
                                              : layout.screen.left() - kMarkerMargin / 2.0;
        const auto at = [&](int code) { return QPointF(x, layout.screen.top() + layout.mapping.YOfCode(255.0 - code)); };
        const auto send = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
        send(QEvent::MouseMove, at((from + to) / 2), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at(to), Qt::NoButton);
    }

    // Picks the item of the combo box `name` whose data is `data`, as a click would.
    void Choose(const char* name, int data) {
        auto* box = window_->findChild<QComboBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->setCurrentIndex(box->findData(data));
        emit box->activated(box->currentIndex());
    }
    QString StateShown() const { return window_->findChild<QLabel*>("acquisitionState")->text(); }
    // The trigger level at CH1's 0 V plus `divisions`, dragged there.
    void DragTriggerLevelTo(double divisions) {
        const qv::client::ScopeSettings& settings = window_->lastFrame()->settings;
        const int threshold = static_cast<int>(std::lround(settings.scale[0].ZeroSample() + divisions * 32));
        DragMarker(Edge::kRight, settings.triggerLevel, 255 - threshold);
    }

    static inline std::filesystem::path folder_;
    std::unique_ptr<QvsimChild> sim_;
    int port_ = 0;
    std::unique_ptr<MainWindow> window_;
};

// Rows of `area` holding a pixel of `colour`, as the lowest and highest row; -1 when none.
std::pair<int, int> RowsOf(const QImage& image, const QRect& area, const QColor& colour, int& count) {
    int top = -1;
    int bottom = -1;
    count = 0;
    const QRgb wanted = colour.rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != (wanted & 0xffffff)) continue;
            ++count;
            if (top < 0) top = y;
            bottom = y;
        }
    }
    return {top, bottom};
}

TEST_P(QvscopeAgainstQvsim, ShowsBothChannelsInTheirColoursWhereTheSignalIs) {
    OpenAndWaitForFrames();
    EXPECT_EQ(window_->linkState(), LinkState::kConnected);
    const auto frame = window_->lastFrame();
    ASSERT_TRUE(frame);
    ScopeView* view = window_->scopeView();
    const QImage image = view->grab().toImage();
    const ScreenLayout layout = LayoutScreen(view->rect(), frame.get());
    for (int channel = 1; channel <= 2; ++channel) {
        const qv::client::ChannelScale& scale = frame->settings.scale[channel - 1];
        // The square wave swings 1 V and the sine 0.5 V about 0 V.
        const double peak = channel == 1 ? 1.0 : 0.5;
        const double top = layout.screen.top() + layout.mapping.YOfVolts(peak, scale);
        const double bottom = layout.screen.top() + layout.mapping.YOfVolts(-peak, scale);
        int count = 0;
        // The screen without the scale labels along its bottom, drawn in the channels' colours.
        const QRect traces = layout.screen.adjusted(0, 0, 0, -kLabelBand);
        const auto [first, last] = RowsOf(image, traces, TraceColour(channel), count);
        EXPECT_GT(count, 500) << "channel " << channel;
        const double slack = layout.screen.height() / 32.0;  // a quarter division
        EXPECT_NEAR(first, top, slack) << "channel " << channel;
        EXPECT_NEAR(last, bottom, slack) << "channel " << channel;
    }
}

TEST_P(QvscopeAgainstQvsim, TimeBaseChangeReachesTheInstrument) {
    OpenAndWaitForFrames();
    auto* timeDiv = window_->findChild<QComboBox*>("timeDiv");
    ASSERT_NE(timeDiv, nullptr);
    const int wanted = window_->lastFrame()->settings.timeIndex == 9 ? 10 : 9;
    timeDiv->setCurrentIndex(timeDiv->findData(wanted));
    emit timeDiv->activated(timeDiv->currentIndex());
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.timeIndex == wanted; }, 20s));
    window_->CloseInstrument();
    // The instrument itself, asked with the window's worker gone.
    const qv::client::Instrument instrument = GetParam() == Link::kUsb
                                             ? qv::client::Instrument::OnUsb(0)
                                             : qv::client::Instrument::OnTcp(Target().tcp.value(), 0);
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kTimeIndex, 0), wanted);
}

// A setup saved with the instrument at one time base and CH2 scale, loaded
// after both were changed, takes the instrument back to them.
TEST_P(QvscopeAgainstQvsim, LoadedSetupTakesTheInstrumentBackToItsSettings) {
    OpenAndWaitForFrames();
    const qv::client::ScopeSettings saved = window_->lastFrame()->settings;
    const std::string path = File("e2e_setup.json");
    ASSERT_EQ(window_->SaveSetup(QString::fromStdString(path)), "");
    Choose("timeDiv", saved.timeIndex == 9 ? 10 : 9);
    Choose("voltsDiv2", saved.scale[1].voltsIndex == 5 ? 6 : 5);
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.timeIndex != saved.timeIndex &&
                                       window_->lastFrame()->settings.scale[1].voltsIndex != saved.scale[1].voltsIndex; },
                          20s));
    bool applied = false;
    QObject::connect(window_.get(), &MainWindow::setupApplied, [&applied] { applied = true; });
    ASSERT_EQ(window_->LoadSetup(QString::fromStdString(path)), "");
    ASSERT_TRUE(WaitUntil([&] { return applied; }, 20s));
    EXPECT_EQ(window_->lastFrame()->settings.timeIndex, saved.timeIndex);
    window_->CloseInstrument();
    const qv::client::Instrument instrument = GetParam() == Link::kUsb
                                             ? qv::client::Instrument::OnUsb(0)
                                             : qv::client::Instrument::OnTcp(Target().tcp.value(), 0);
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kTimeIndex, 0), saved.timeIndex);
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kVoltsIndex, 1),
              saved.scale[1].voltsIndex);
}

// Dragging the trigger level marker on the screen's right edge sends the level it is let go at.
TEST_P(QvscopeAgainstQvsim, DraggedTriggerMarkerSetsTheLevel) {
    OpenAndWaitForFrames();
    const int from = window_->lastFrame()->settings.triggerLevel;
    const int wanted = from > 150 ? 100 : 200;
    DragMarker(Edge::kRight, from, wanted);
    // The instrument keeps levels on a coarser scale: one step either way.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(window_->lastFrame()->settings.triggerLevel - wanted) <= 1; }, 20s))
        << "level shown: " << window_->lastFrame()->settings.triggerLevel;
}

// Five Up presses 30 ms apart on the focused volts/div box, each sent while
// the read-backs still hold the value before it, land five steps.
TEST_P(QvscopeAgainstQvsim, FiveKeyPressesOnTheFocusedVoltsBoxLandFiveSteps) {
    OpenAndWaitForFrames();
    auto* volts = window_->findChild<QComboBox*>("voltsDiv1");
    ASSERT_NE(volts, nullptr);
    int oneVolt = 0;
    while (qv::client::VoltsPerDivision(oneVolt) < 1.0) ++oneVolt;
    volts->setCurrentIndex(volts->findData(oneVolt));
    emit volts->activated(volts->currentIndex());
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.scale[0].voltsIndex == oneVolt; }, 20s));
    window_->activateWindow();
    volts->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return volts->hasFocus(); }, 5s));
    for (int press = 0; press < 5; ++press) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(volts, &event);
        WaitUntil([] { return false; }, 30ms);
    }
    const int wanted = volts->itemData(volts->findData(oneVolt) - 5).toInt();
    EXPECT_EQ(volts->currentData().toInt(), wanted);
    EXPECT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.scale[0].voltsIndex == wanted; }, 20s))
        << "volts/div read back: " << window_->lastFrame()->settings.scale[0].voltsIndex;
    EXPECT_EQ(volts->currentData().toInt(), wanted);
}

// The position box keeps its focus while CH1's 0 V marker is dragged, and
// shows where the marker was let go; the trigger on CH1 moves with it and
// stays at its voltage.
TEST_P(QvscopeAgainstQvsim, DraggedZeroMarkerUpdatesTheFocusedPositionBoxAndTakesTheTrigger) {
    OpenAndWaitForFrames();
    CodeSpinBox* position = FocusedPositionBox();
    ASSERT_NE(position, nullptr) << "no focused position box";
    const qv::client::ScopeSettings before = window_->lastFrame()->settings;
    ASSERT_EQ(before.triggerChannel, 1);
    const int from = before.scale[0].position;
    const int wanted = from > 150 ? 100 : 200;
    DragMarker(Edge::kLeft, from, wanted);
    // The instrument keeps positions on a coarser scale: a couple of steps either way.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(position->code() - wanted) <= 2; }, 20s))
        << "position box: " << position->code() << ", read back: " << window_->lastFrame()->settings.scale[0].position;
    EXPECT_TRUE(position->hasFocus());
    EXPECT_EQ(position->code(), window_->lastFrame()->settings.scale[0].position);
    const int levelWanted = before.triggerLevel + wanted - from;
    EXPECT_TRUE(WaitUntil([&] { return std::abs(window_->lastFrame()->settings.triggerLevel - levelWanted) <= 2; }, 20s))
        << "level read back: " << window_->lastFrame()->settings.triggerLevel << ", wanted " << levelWanted;
}

// Up presses on the focused position box, each after the last one's
// read-back, move CH1 up every time: the instrument keeps positions on a
// coarser scale, where one code can come back as the code before it.
TEST_P(QvscopeAgainstQvsim, EachUpPressOnThePositionBoxMovesTheTraceUp) {
    OpenAndWaitForFrames();
    CodeSpinBox* position = FocusedPositionBox();
    ASSERT_NE(position, nullptr) << "no focused position box";
    const auto readBack = [&] { return window_->lastFrame()->settings.scale[0].position; };
    int last = readBack();
    for (int press = 0; press < 5; ++press) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(position, &event);
        ASSERT_TRUE(WaitUntil([&] { return readBack() < last && position->code() == readBack(); }, 10s))
            << "press " << press << " from " << last << ": read back " << readBack() << ", box " << position->code();
        last = readBack();
    }
}

// The wheel over the screen and the keyboard's shortcuts step the
// instrument's settings as a front panel's knobs and keys do.
TEST_P(QvscopeAgainstQvsim, WheelAndShortcutsStepTheInstrument) {
    OpenAndWaitForFrames();
    ScopeView* view = window_->scopeView();
    window_->activateWindow();
    view->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return view->hasFocus() && window_->isActiveWindow(); }, 5s));
    const auto settings = [&] { return window_->lastFrame()->settings; };
    const auto wheel = [&](QPointF at, int eighths, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view, &event);
    };
    const int time = settings().timeIndex;
    ASSERT_GT(time, 1);
    const ScreenLayout layout = LayoutScreen(view->rect(), window_->lastFrame().get());
    wheel(layout.screen.center(), 120, Qt::NoModifier);  // away: faster
    ASSERT_TRUE(WaitUntil([&] { return settings().timeIndex == time - 1; }, 20s)) << settings().timeIndex;
    // Two presses before the first read-back: two steps.
    press(Qt::Key_Left, Qt::ControlModifier);
    press(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return settings().timeIndex == time + 1; }, 20s)) << settings().timeIndex;
    // CH2's 0 V two divisions above CH1's, then Ctrl and the wheel over its
    // marker, towards the user: CH2's volts/div larger.
    auto* position2 = window_->findChild<CodeSpinBox*>("position2");
    ASSERT_NE(position2, nullptr);
    const int raised = settings().scale[0].position - 64;
    emit position2->codeChosen(raised);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(settings().scale[1].position - raised) <= 2; }, 20s));
    const int volts2 = settings().scale[1].voltsIndex;
    ASSERT_LT(volts2, qv::client::kHighestVoltsIndex);
    const double zero2 = layout.screen.top() + layout.mapping.YOfCode(settings().scale[1].ZeroSample());
    wheel(QPointF(layout.screen.left() - kMarkerMargin / 2.0, zero2), -120, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return settings().scale[1].voltsIndex == volts2 + 1; }, 20s));
    EXPECT_EQ(view->display().selectedChannel, 2);
    press(Qt::Key_Up, Qt::ControlModifier);  // the selected channel's volts/div smaller
    ASSERT_TRUE(WaitUntil([&] { return settings().scale[1].voltsIndex == volts2; }, 20s));
    // Autoset puts CH2's signal back on the middle line.
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(settings().scale[1].position - 127) <= 3; }, 20s))
        << settings().scale[1].position;
    press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !settings().on[1]; }, 20s));
    press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !settings().running; }, 20s));
    press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return settings().running && settings().on[0]; }, 20s));
    // Single: one more frame, then stopped.
    press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(WaitUntil([&] { return !settings().running; }, 20s));
}

// Stopped, Alt+Left steps the screen back through the frames shown while
// running; the instrument's frames meanwhile do not replace it; Run shows
// them again.
TEST_P(QvscopeAgainstQvsim, StoppedTheHistoryStepsBackAndRunGoesLive) {
    OpenAndWaitForFrames(10);
    const auto action = [&](const char* name) {
        QAction* found = window_->findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    action("shortcutRunStop")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return StateShown() == "Stop"; }, 20s)) << StateShown().toStdString();
    ASSERT_TRUE(window_->history() != nullptr);
    ASSERT_GE(window_->history()->history().size(), 5u);
    ScopeView* view = window_->scopeView();
    action("shortcutHistoryBack")->trigger();
    action("shortcutHistoryBack")->trigger();
    const std::shared_ptr<const ShownFrame> past = view->frame();
    ASSERT_TRUE(past);
    EXPECT_NE(past, window_->lastFrame());
    EXPECT_LT(past->number, window_->lastFrame()->number);
    const std::uint64_t read = window_->framesShown();
    ASSERT_TRUE(WaitUntil([&] { return window_->framesShown() >= read + 3; }, 20s));
    EXPECT_EQ(view->frame(), past) << "the stopped instrument's frames leave the past on the screen";
    action("shortcutRunStop")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.running && view->frame() == window_->lastFrame(); }, 20s));
    EXPECT_FALSE(window_->history()->shownIndex());
}

// Shift+wheel zooms the live screen about the pointer: the frames keep
// coming into the zoomed screen, with the overview strip under it.
TEST_P(QvscopeAgainstQvsim, ShiftWheelZoomsTheLiveScreen) {
    OpenAndWaitForFrames();
    ScopeView* view = window_->scopeView();
    const QPointF middle = view->Layout().screen.center();
    QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 4 * 120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_NEAR(view->display().zoom.HorizontalZoom(), 4.0, 1e-9);
    const std::uint64_t shown = window_->framesShown();
    ASSERT_TRUE(WaitUntil([&] { return window_->framesShown() >= shown + 3; }, 20s));
    const double secondsPerDiv = qv::client::SecondsPerDivision(window_->lastFrame()->settings.timeIndex);
    EXPECT_DOUBLE_EQ(view->Layout().mapping.ShownSecondsPerDiv(), secondsPerDiv / 4);
    auto* overview = window_->findChild<QWidget*>("overviewStrip");
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisible());
    int count = 0;
    RowsOf(view->grab().toImage(), view->Layout().screen.adjusted(0, 0, 0, -kLabelBand), TraceColour(1), count);
    EXPECT_GT(count, 200);
}

TEST_P(QvscopeAgainstQvsim, InstrumentGoingAwayShowsDisconnectedAndComesBack) {
    OpenAndWaitForFrames();
    const int port = port_;
    StopSim();
    ASSERT_TRUE(WaitUntil([&] { return window_->linkState() == LinkState::kDisconnected; }, 30s));
    // The window keeps running its event loop while the worker retries, and shows no new frames.
    const std::uint64_t shownWhileAway = window_->framesShown();
    WaitUntil([] { return false; }, 300ms);
    EXPECT_EQ(window_->framesShown(), shownWhileAway);
    EXPECT_TRUE(window_->findChild<QWidget*>("linkStatus")->property("text").toString().startsWith("Disconnected"));
    // The last picture stays, marked, with no frame rate and the controls off.
    EXPECT_TRUE(window_->scopeView()->display().notices.stale);
    EXPECT_FALSE(window_->findChild<QLabel*>("scaleStatus")->text().contains("fps"));
    EXPECT_FALSE(window_->findChild<QComboBox*>("timeDiv")->isEnabled());
    StartSim(std::to_string(port));
    ASSERT_TRUE(WaitUntil([&] { return window_->linkState() == LinkState::kConnected; }, 30s));
    EXPECT_TRUE(WaitUntil([&] { return window_->framesShown() >= shownWhileAway + 3; }, 20s));
    EXPECT_FALSE(window_->scopeView()->display().notices.stale);
    EXPECT_TRUE(window_->findChild<QComboBox*>("timeDiv")->isEnabled());
}

TEST_P(QvscopeAgainstQvsim, ControlsWaitForTheSettingsAndATriggeredFrameSaysSo) {
    EXPECT_FALSE(window_->findChild<QComboBox*>("timeDiv")->isEnabled());
    OpenAndWaitForFrames();
    EXPECT_TRUE(window_->findChild<QComboBox*>("timeDiv")->isEnabled());
    DragTriggerLevelTo(0.0);  // through the middle of CH1's square wave
    EXPECT_TRUE(WaitUntil([&] { return StateShown() == "Trig'd"; }, 20s)) << StateShown().toStdString();
}

// CH1's square swings 1 V about 0 V: at 1 V/div a level 2.5 divisions up
// is never crossed. Auto then runs free; Normal keeps the last triggered
// picture and says Wait while frames keep coming.
TEST_P(QvscopeAgainstQvsim, NormalSweepWithTheLevelAboveTheSignalWaitsWithTheLastPicture) {
    OpenAndWaitForFrames();
    int oneVolt = 0;
    while (qv::client::VoltsPerDivision(oneVolt) < 1.0) ++oneVolt;
    Choose("voltsDiv1", oneVolt);
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.scale[0].voltsIndex == oneVolt; }, 20s));
    DragTriggerLevelTo(0.0);
    ASSERT_TRUE(WaitUntil([&] { return StateShown() == "Trig'd"; }, 20s)) << StateShown().toStdString();
    DragTriggerLevelTo(2.5);
    EXPECT_TRUE(WaitUntil([&] { return StateShown() == "Auto"; }, 20s)) << StateShown().toStdString();
    EXPECT_FALSE(window_->lastFrame()->pictureHeld);

    Choose("triggerSweep", QV_SWEEP_NORMAL);
    ASSERT_TRUE(WaitUntil([&] { return StateShown() == "Wait"; }, 20s)) << StateShown().toStdString();
    const auto held = window_->lastFrame();
    ASSERT_TRUE(held->pictureHeld);
    ASSERT_FALSE(held->traces.empty());
    const std::uint64_t shown = window_->framesShown();
    ASSERT_TRUE(WaitUntil([&] { return window_->framesShown() >= shown + 3; }, 20s));
    const auto later = window_->lastFrame();
    EXPECT_TRUE(later->pictureHeld);
    ASSERT_EQ(later->traces.size(), held->traces.size());
    EXPECT_EQ(later->traces[0].volts, held->traces[0].volts);
    EXPECT_EQ(StateShown(), "Wait");
    EXPECT_TRUE(window_->findChild<QLabel*>("scaleStatus")->text().contains("fps"));
}

// In Normal sweep a single acquisition waits for a trigger, then stops the instrument.
TEST_P(QvscopeAgainstQvsim, SingleInNormalSweepIsArmedUntilATriggerThenDone) {
    OpenAndWaitForFrames();
    Choose("triggerSweep", QV_SWEEP_NORMAL);
    DragTriggerLevelTo(2.5);  // above CH1's square at any volts/div above 250 mV
    int oneVolt = 0;
    while (qv::client::VoltsPerDivision(oneVolt) < 1.0) ++oneVolt;
    Choose("voltsDiv1", oneVolt);
    ASSERT_TRUE(WaitUntil([&] { return StateShown() == "Wait"; }, 20s)) << StateShown().toStdString();
    QPushButton* single = nullptr;
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        if (button->text() == "Single") single = button;
    }
    ASSERT_NE(single, nullptr);
    single->click();
    EXPECT_EQ(StateShown(), "Single: armed");
    const std::uint64_t shown = window_->framesShown();
    ASSERT_TRUE(WaitUntil([&] { return window_->framesShown() >= shown + 5; }, 20s));
    EXPECT_EQ(StateShown(), "Single: armed");  // frames come, none triggered
    EXPECT_TRUE(window_->lastFrame()->settings.running);
    DragTriggerLevelTo(0.0);
    ASSERT_TRUE(WaitUntil([&] { return StateShown() == "Single: done"; }, 20s)) << StateShown().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !window_->lastFrame()->settings.running; }, 20s));
    EXPECT_EQ(window_->lastFrame()->single, SingleShot::kDone);
}

// The multimeter's dock lies behind the measurements' tab as the window
// starts: a log still gets the readings, and has the simulator's -1.234 mV.
TEST_P(QvscopeAgainstQvsim, MultimeterLogGoesOnWithTheDockHidden) {
    OpenAndWaitForFrames();
    ASSERT_TRUE(window_->findChild<MultimeterPanel*>()->visibleRegion().isEmpty());
    const std::string path = File("window_dmm.csv");
    ASSERT_TRUE(window_->findChild<MultimeterController*>()->StartLog(QString::fromStdString(path)));
    const auto lines = [&path] {
        std::ifstream in(path);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    };
    ASSERT_TRUE(WaitUntil([&] { return lines().size() >= 4; }, 20s)) << lines().size();
    EXPECT_EQ(lines()[0], "time,elapsed_s,function,value,unit,shown,state");
    EXPECT_NE(lines()[1].find(",dcv,"), std::string::npos) << lines()[1];
    EXPECT_NE(lines()[3].find(",V,"), std::string::npos) << lines()[3];
}

// CH1's 2 V square at the smallest volts/div runs far past the screen.
TEST_P(QvscopeAgainstQvsim, AClippedChannelIsFlaggedOverItsMeasurementsAndOnTheScreen) {
    OpenAndWaitForFrames();
    Choose("voltsDiv1", 0);
    ASSERT_TRUE(WaitUntil([&] {
        const auto frame = window_->lastFrame();
        return frame->settings.scale[0].voltsIndex == 0 && frame->clipped[0];
    }, 20s));
    WaitUntil([] { return false; }, 50ms);
    EXPECT_TRUE(window_->scopeView()->display().notices.clipped[0]);
    auto* table = window_->findChild<QTableWidget*>("measurements");
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "CH1 clipped");
    EXPECT_FALSE(window_->lastFrame()->clipped[1]);  // CH2's 1 V sine stays on the screen
}

// A second client changes the time base behind the window's back: after a
// generator command the window still shows the time base it read (nothing
// of the scope was read back), after a multimeter function the new one.
TEST_P(QvscopeAgainstQvsim, GeneratorCommandsReadNothingOfTheScopeBack) {
    if (GetParam() == Link::kUsb) GTEST_SKIP() << "the second client reaches the instrument over TCP, and the bus's is another";
    OpenAndWaitForFrames();
    const int before = window_->lastFrame()->settings.timeIndex;
    const int behind = before == 9 ? 10 : 9;
    const qv::client::Instrument other = qv::client::Instrument::OnTcp(Target().tcp.value(), 1);
    qv::client::SetScopeSetting(other, qv::client::ScopeSetting::kTimeIndex, 0, behind);
    const auto framesAfter = [&](const std::function<void()>& command) {
        const std::uint64_t shown = window_->framesShown();
        command();
        return WaitUntil([&] { return window_->framesShown() >= shown + 5; }, 20s);
    };
    ASSERT_TRUE(framesAfter([&] { emit window_->findChild<GeneratorPanel*>()->readBackRequested(); }));
    EXPECT_EQ(window_->lastFrame()->settings.timeIndex, before);
    ASSERT_TRUE(framesAfter([&] { emit window_->findChild<MultimeterPanel*>()->functionChosen(0); }));
    EXPECT_EQ(window_->lastFrame()->settings.timeIndex, behind);
}

TEST_P(QvscopeAgainstQvsim, SavesTheShownFrameAsCsvAndTheScreenAsPng) {
    OpenAndWaitForFrames();
    const std::string csv = File("frame.csv");
    const std::string png = File("screen.png");
    window_->SaveFrame(QString::fromStdString(csv), FrameFileFormat::kCsv);
    ASSERT_TRUE(window_->SavePng(QString::fromStdString(png)));
    std::ifstream in(csv);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "frame,time_s,ch1_V,ch2_V");
    int rows = 0;
    for (std::string line; std::getline(in, line) && !line.empty();) ++rows;
    EXPECT_GE(rows, 1000);
    const QImage image(QString::fromStdString(png));
    EXPECT_EQ(image.size(), window_->size());
}

// CH2's 250 kHz sine of 1 V peak to peak: its spectrum peaks at 250 kHz at
// -9.03 dBV (0.354 V RMS) under the flat top, whatever bin it falls on.
TEST_P(QvscopeAgainstQvsim, FftPeaksAtTheSinesFrequencyAndLevel) {
    OpenAndWaitForFrames();
    const std::optional<int> twentyMicroseconds = qv::client::TimeIndexOf(20e-6);
    ASSERT_TRUE(twentyMicroseconds);
    Choose("timeDiv", *twentyMicroseconds);
    ProcessingOptions options = window_->processing();
    options.fft.sources = {false, true, false};
    options.fft.window = FftWindow::kFlatTop;
    window_->SetProcessing(options);
    auto* view = window_->findChild<FftView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto frame = window_->lastFrame();
            return frame && frame->settings.timeIndex == *twentyMicroseconds && !frame->fft.empty() &&
                   !view->picture().peaks.empty() && !view->picture().peaks[0].peaks.empty();
        },
        20s));
    const FftSourcePeaks& peaks = view->picture().peaks[0];
    EXPECT_EQ(peaks.source, 2);
    const double binHz = window_->lastFrame()->fft[0].binHz;
    EXPECT_NEAR(peaks.peaks[0].hz, 250e3, binHz);
    EXPECT_NEAR(LevelDbv(peaks.peaks[0].level), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.3);
}

// R1 taken from the live CH1 stays at the scale it was taken with while
// CH1's volts/div changes, and the frame saved as a sigrok session holds
// both as sigrok-cli reads them.
TEST_P(QvscopeAgainstQvsim, ReferenceTakenFromCh1StaysAndSavesAsASigrokSession) {
    OpenAndWaitForFrames();
    auto* references = window_->findChild<ReferencesController*>();
    ASSERT_NE(references, nullptr);
    references->SetSource(0, 1);
    references->Take(0);
    ASSERT_TRUE(references->references().traces[0]);
    const ReferenceTrace taken = *references->references().traces[0];
    EXPECT_EQ(taken.values, window_->lastFrame()->Trace(1)->volts);

    auto* volts = window_->findChild<QComboBox*>("voltsDiv1");
    ASSERT_NE(volts, nullptr);
    const int wanted = window_->lastFrame()->settings.scale[0].voltsIndex + 1;
    volts->setCurrentIndex(volts->findData(wanted));
    emit volts->activated(volts->currentIndex());
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->settings.scale[0].voltsIndex == wanted; }, 20s));
    EXPECT_EQ(*references->references().traces[0], taken);
    ASSERT_TRUE(window_->scopeView()->display().references);
    EXPECT_EQ(window_->scopeView()->display().references->traces[0]->scale.voltsPerStep, taken.scale.voltsPerStep);

    const std::string sr = File(GetParam() == Link::kTcp ? "tcp.sr" : "usb.sr");
    references->SaveFrameSession(QString::fromStdString(sr));
    const std::shared_ptr<const ShownFrame> saved = window_->lastFrame();
    const std::optional<std::string> sigrokCli = qv::test::SigrokCliProgram();
    if (!sigrokCli) GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup installs it)";
    std::string error;
    const std::optional<qv::test::SigrokCliTable> table = qv::test::ReadWithSigrokCli(*sigrokCli, sr, error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->channels, (std::vector<std::string>{"CH1", "CH2", "R1"}));
    ASSERT_EQ(table->columns[2].size(), taken.values.size());
    for (std::size_t i = 0; i < taken.values.size(); ++i) {
        ASSERT_NEAR(table->columns[2][i], taken.values[i], 1e-5) << i;
        ASSERT_NEAR(table->columns[0][i], saved->Trace(1)->volts[i], 1e-5) << i;
    }
    for (int slot = 0; slot < kReferenceCount; ++slot) references->Clear(slot);
}

// What the user chose is there again at the next start.
// The viewer's own measurements of a channel's trace (what it measures of
// the math trace and the references) agree with the instrument's table of
// the same frame: the square's edges and the sine's, within a sample step
// of volts (the table counts 255 steps to 8 divisions, the screen 256) and
// two samples of time (crossings are judged on every second sample, and the
// instrument's middle level is a whole code).
TEST_P(QvscopeAgainstQvsim, ViewersMeasurementsOfAChannelAgreeWithTheInstruments) {
    OpenAndWaitForFrames();
    using qv::client::MeasurementId;
    const auto frame = window_->lastFrame();
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c + 1);
        const ShownTrace* trace = frame->Trace(c + 1);
        ASSERT_NE(trace, nullptr);
        ASSERT_TRUE(frame->measurements[c]);
        const qv::client::MeasurementRow& instrument = *frame->measurements[c];
        const qv::client::MeasurementRow viewer = MeasureTrace(*trace);
        const double step = trace->scale.VoltsPerStep();
        const double period = instrument[static_cast<std::size_t>(MeasurementId::kPeriod)];
        ASSERT_GT(period, 0.0);
        for (const auto& item : qv::client::MeasurementItems()) {
            SCOPED_TRACE(item.key.data());
            const auto i = static_cast<std::size_t>(item.id);
            double tolerance = step;
            if (item.id == MeasurementId::kFrequency) tolerance = 0.01 * instrument[i];
            if (item.id == MeasurementId::kPeriod) tolerance = 0.01 * period;
            if (item.id == MeasurementId::kRiseTime || item.id == MeasurementId::kFallTime) {
                tolerance = 2 * trace->interval;
            }
            if (item.id == MeasurementId::kPositiveDuty || item.id == MeasurementId::kNegativeDuty) {
                tolerance = 2.001 * trace->interval / period;
            }
            if (item.id == MeasurementId::kValleyPeakRatio) tolerance = 0.05;
            if (std::isnan(instrument[i])) {
                EXPECT_TRUE(std::isnan(viewer[i])) << viewer[i];
            } else {
                EXPECT_NEAR(viewer[i], instrument[i], tolerance);
            }
        }
    }
}

// The chips under the screen count the instrument's frames: qvsim's square
// and sine by their frequencies, with no spread between frames.
TEST_P(QvscopeAgainstQvsim, ChipsShowTheChosenMeasurementsWithTheirStatistics) {
    OpenAndWaitForFrames();
    auto* panel = window_->findChild<MeasurementPanel*>();
    ASSERT_NE(panel, nullptr);
    for (const MeasuredSource source : {MeasuredSource::kChannel1, MeasuredSource::kChannel2}) {
        QAction* choose = panel->chipChoice()->Action({source, qv::client::MeasurementId::kFrequency});
        if (!choose->isChecked()) choose->trigger();  // the choice is kept from case to case
    }
    const auto label = [&](const char* key, const char* line) {
        auto* chip = window_->findChild<QFrame*>(QString("chip_%1").arg(key));
        const QLabel* found = chip != nullptr ? chip->findChild<QLabel*>(line) : nullptr;
        return found != nullptr ? found->text() : QString();
    };
    const std::uint64_t start = window_->framesShown();
    ASSERT_TRUE(WaitUntil([&] { return window_->framesShown() >= start + 5; }, 20s));
    ASSERT_TRUE(WaitUntil([&] { return !label("CH1:frequency", "chipStatistics").endsWith("n 0"); }, 5s));
    EXPECT_EQ(label("CH1:frequency", "chipValue"), "1.000 MHz");
    EXPECT_EQ(label("CH2:frequency", "chipValue"), "250.0 kHz");
    EXPECT_TRUE(label("CH1:frequency", "chipStatistics").startsWith(QString::fromUtf8("μ 1.000 MHz  σ 0.000 Hz")))
        << label("CH1:frequency", "chipStatistics").toStdString();
    window_->findChild<QPushButton*>("resetStatistics")->click();
    EXPECT_TRUE(label("CH1:frequency", "chipStatistics").endsWith("n 0"));
    for (const MeasuredSource source : {MeasuredSource::kChannel1, MeasuredSource::kChannel2}) {
        panel->chipChoice()->Action({source, qv::client::MeasurementId::kFrequency})->trigger();
    }
    EXPECT_TRUE(window_->findChild<MeasurementChips*>()->isHidden());
}

TEST(QvscopeMemory, LastInstrumentAndProcessingComeBack) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_memory_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    TestApplication();
    ProcessingOptions options;
    options.method = InterpolationMethod::kLinear;
    options.math = MathOperation::kSubtract;
    options.fft.sources = {false, true, false};
    options.fft.averages = 8;
    {
        MainWindow window;
        window.SetProcessing(options);
        window.Open(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:1"), 3});
        window.close();
    }
    MainWindow again;
    const ProcessingOptions restored = again.processing();
    EXPECT_EQ(restored.method, options.method);
    EXPECT_EQ(restored.math, options.math);
    EXPECT_EQ(restored.fft, options.fft);
    const std::optional<InstrumentTarget> target = again.RememberedTarget();
    ASSERT_TRUE(target && target->tcp);
    EXPECT_EQ(target->tcp->text, "127.0.0.1:1");
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

// A frame of a 2 V square on CH1 and a 1 V sine on CH2, at 0.5 V/div, with
// `shift` volts added: what the live view repaints only in part.
ShownFrame TwoTraceFrame(double shift) {
    ShownFrame frame;
    frame.settings.on = {true, true};
    frame.settings.timeIndex = 10;
    for (int c = 0; c < 2; ++c) {
        frame.settings.scale[c].voltsIndex = 5;
        frame.settings.scale[c].position = c == 0 ? 160 : 96;
    }
    const double seconds = 10 * qv::client::SecondsPerDivision(frame.settings.timeIndex);
    for (int c = 0; c < 2; ++c) {
        ShownTrace trace;
        trace.channel = c + 1;
        trace.scale = frame.settings.scale[c];
        trace.interval = seconds / 1200;
        trace.firstTime = -seconds / 2;
        for (int i = 0; i < 1200; ++i) {
            const double phase = 2 * M_PI * 3 * i / 1200;
            const double v = c == 0 ? (std::sin(phase) >= 0 ? 1.0 : -1.0) : 0.5 * std::sin(phase);
            trace.volts.push_back(static_cast<float>(v + shift));
        }
        frame.traces.push_back(trace);
    }
    return frame;
}

// The live view repaints only the trace bands between frames with the same
// settings: every pixel a frame's traces change lies in those bands.
TEST(ScopeRepaint, TraceRegionHoldsEveryPixelTheTracesChange) {
    TestApplication();
    const QRect area(0, 0, 800, 600);
    for (double shift : {0.0, 0.8, -1.7, 9.0}) {
        SCOPED_TRACE(shift);
        const ShownFrame frame = TwoTraceFrame(shift);
        QImage empty(area.size(), QImage::Format_RGB32);
        {
            QPainter painter(&empty);
            PaintEmptyScreen(painter, area);
        }
        QImage traced = empty.copy();
        const ScreenLayout layout = LayoutScreen(area, &frame);
        {
            QPainter painter(&traced);
            PaintTraces(painter, layout, frame);
        }
        const QRegion region = TraceRegion(layout, frame);
        int changed = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (traced.pixel(x, y) == empty.pixel(x, y)) continue;
                ++changed;
                ASSERT_TRUE(region.contains(QPoint(x, y))) << "a trace pixel outside the repainted bands at " << x << "," << y;
            }
        }
        if (shift < 5) {
            EXPECT_GT(changed, 1000);
        }
        // Off the screen, a trace leaves a thin band at its edge, not a whole repaint.
        EXPECT_LE(region.boundingRect().height(), shift < 5 ? area.height() - 1 : 4);
    }
}

TEST(ScopeRepaint, OnlyFramesWithTheSameScreenFurnitureArePaintedInPart) {
    const ShownFrame base = TwoTraceFrame(0);
    EXPECT_TRUE(SameScreenFurniture(base, TwoTraceFrame(0.3)));
    const std::vector<std::pair<const char*, std::function<void(qv::client::ScopeSettings&)>>> changes = {
        {"channel off", [](qv::client::ScopeSettings& s) { s.on[1] = false; }},
        {"volts/div", [](qv::client::ScopeSettings& s) { s.scale[0].voltsIndex = 6; }},
        {"position", [](qv::client::ScopeSettings& s) { s.scale[1].position = 90; }},
        {"probe", [](qv::client::ScopeSettings& s) { s.scale[0].probeCode = 1; }},
        {"time/div", [](qv::client::ScopeSettings& s) { s.timeIndex = 11; }},
        {"trigger position", [](qv::client::ScopeSettings& s) { s.triggerFraction = 0.25; }},
        {"trigger level", [](qv::client::ScopeSettings& s) { s.triggerLevel = 40; }},
    };
    for (const auto& [what, change] : changes) {
        ShownFrame changed = TwoTraceFrame(0);
        change(changed.settings);
        EXPECT_FALSE(SameScreenFurniture(base, changed)) << what;
    }
}

// The menu's choice (or a Chinese system language) loads the built-in catalogue.
TEST(QvscopeLanguage, ChineseCatalogueIsBuiltIn) {
    EXPECT_EQ(InstallTranslation(TestApplication(), "en"), "en");
    EXPECT_EQ(InstallTranslation(TestApplication(), "zh_CN"), "zh_CN");
    EXPECT_EQ(QCoreApplication::translate("qvscope::MainWindow", "Scope"), QString::fromUtf8("示波器"));
    // The cases after this one in the same program read the English texts.
    for (QTranslator* translator : TestApplication().findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Infinite persistence and Average over the link's frames: the frames say
// how many the average holds, and the map has gathered CH1's square where
// its top lies.
TEST_P(QvscopeAgainstQvsim, PersistenceAndAveragingGatherTheLinksFrames) {
    OpenAndWaitForFrames();
    Choose("persistence", int(PersistenceMode::kInfinite));
    Choose("acquisitionMode", int(AcquisitionMode::kAverage));
    ScopeView* view = window_->scopeView();
    const PersistenceMap& map = view->persistence().map();
    // The screen may be handed fewer frames than the worker averaged (it
    // shows the newest), so each count is waited for on its own.
    ASSERT_TRUE(WaitUntil([&] { return window_->lastFrame()->averagedFrames >= 4 && map.Peak(0) >= 4.0f; }, 20s))
        << "frames averaged: " << window_->lastFrame()->averagedFrames << ", hits at the peak: " << map.Peak(0);
    const ScreenLayout layout = LayoutScreen(view->rect(), window_->lastFrame().get());
    const int top = static_cast<int>(layout.mapping.YOfVolts(1.0, window_->lastFrame()->settings.scale[0]));
    int columns = 0;
    for (int x = 0; x < map.width(); ++x) {
        bool hit = false;
        for (int y = top - 3; y <= top + 3; ++y) hit = hit || map.Hits(0, x, y) > 0.0f;
        columns += hit ? 1 : 0;
    }
    EXPECT_GT(columns, map.width() / 4);
}

// Decoding on: qvsim's UART text in the decode table and in the rows under the screen.
TEST_P(QvscopeAgainstQvsim, DecodesTheUartTextQvsimSends) {
    StopSim();
    StartSim("0", "uart,baud=9600,text=HELLO,vpp=3.3", "dc");
    OpenAndWaitForFrames();
    int oneVolt = 0;
    while (qv::client::VoltsPerDivision(oneVolt) < 1.0) ++oneVolt;
    Choose("voltsDiv1", oneVolt);
    Choose("timeDiv", 16);  // 1 ms/div: ten points a bit at 9600 baud
    ASSERT_TRUE(WaitUntil([&] {
        const auto& settings = window_->lastFrame()->settings;
        return settings.scale[0].voltsIndex == oneVolt && settings.timeIndex == 16;
    }, 20s));
    DragTriggerLevelTo(1.65);  // 1.65 V at 1 V/div
    auto* on = window_->findChild<QCheckBox*>("decodeOn");
    ASSERT_NE(on, nullptr);
    on->setChecked(true);
    auto* panel = window_->findChild<DecodePanel*>();
    const auto text = [&] {
        std::string shown;
        for (const DecodeTableRow& row : panel->rows()) shown += row.text;
        return shown;
    };
    EXPECT_TRUE(WaitUntil([&] { return text().find("HELLO") != std::string::npos; }, 20s)) << text();
    auto* rows = window_->findChild<DecodeRowsView*>("decodeRows");
    EXPECT_FALSE(rows->isHidden());
    std::string boxes;
    for (const AnnotationBox& box : rows->Picture().boxes) boxes += box.text + " ";
    EXPECT_NE(boxes.find("'H'"), std::string::npos) << boxes;
    on->setChecked(false);  // the suite's settings stay as the other cases expect them
}

INSTANTIATE_TEST_SUITE_P(Links, QvscopeAgainstQvsim, ::testing::Values(Link::kTcp, Link::kUsb),
                         [](const auto& info) { return std::string(info.param == Link::kTcp ? "Tcp" : "Usb"); });

// qvscope --setup FILE --screenshot PNG: the picture is taken once the
// instrument has the setup's settings; a broken setup ends the program with
// its reason before any window shows.
TEST(QvscopeProgram, SetupOnTheCommandLineReachesTheInstrumentBeforeTheScreenshot) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_setup_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    QvsimChild sim({"--tcp", "0", "--ch1", "square,freq=1k,vpp=2"});
    ASSERT_TRUE(sim.WaitForOut("qvsim: ready", 10s)) << sim.err();
    const std::string tcp = "127.0.0.1:" + std::to_string(sim.TcpPort());
    const std::string setup = (folder / "setup.json").string();
    std::ofstream(setup) << R"({"format": "qvscope-setup", "version": 1, "scope": {"timeDiv": 21, "voltsDiv1": 8}})";
    const std::string png = (folder / "setup.png").string();
    const std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen",
                                                  "XDG_CONFIG_HOME=" + (folder / "config").string()};
    ChildProcess scope(QVSCOPE_PATH, {"--setup", setup, "--screenshot", png, "--tcp", tcp}, environment);
    const ChildResult result = scope.Finish(90s);
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
    const qv::client::Instrument instrument = qv::client::Instrument::OnTcp(qv::client::ResolveTcpTarget(tcp), 0);
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kTimeIndex, 0), 21);
    EXPECT_EQ(qv::client::QueryScopeSetting(instrument, qv::client::ScopeSetting::kVoltsIndex, 0), 8);

    std::ofstream(setup) << R"({"format": "qvscope-setup", "version": 9})";
    ChildProcess refused(QVSCOPE_PATH, {"--setup", setup, "--tcp", tcp}, environment);
    const ChildResult refusal = refused.Finish(30s);
    EXPECT_EQ(refusal.exitStatus, 2);
    EXPECT_NE(refusal.err.find("newer qvscope"), std::string::npos) << refusal.err;
    sim.Signal(SIGTERM);
    sim.Finish(5s);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The program a user starts, on a real X server, writing its screenshot.
TEST(QvscopeOnX, ScreenshotUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string pattern = (std::filesystem::temp_directory_path() / "qvscope_x_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    QvsimChild sim({"--tcp", "0"});
    ASSERT_TRUE(sim.WaitForOut("qvsim: ready", 10s)) << sim.err();
    const int port = sim.TcpPort();
    const std::string png = (folder / "x.png").string();
    ChildProcess scope("/usr/bin/env",
                       {"xvfb-run", "-a", QVSCOPE_PATH, "--tcp", "127.0.0.1:" + std::to_string(port), "--screenshot", png},
                       {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + (folder / "config").string()});
    const ChildResult result = scope.Finish(90s);
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
    sim.Signal(SIGTERM);
    sim.Finish(5s);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace qvscope
