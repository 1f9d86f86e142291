// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The docks' controllers against a session with no instrument, fed frames
// by hand: the multimeter read only while its dock is on the screen or a
// log is written, its trend and log kept to live frames, a setup's function
// waiting for an instrument, the log the dock writes in the client's format line for
// line on a clock the test sets, the trend's statistics in the dock, the
// cursors placed from the dock, the status line's scales and rate, the
// generator's read-back on the panel shown when it comes.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStatusBar>

#include <QVHardDll.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "display_state.h"
#include "generator_controller.h"
#include "generator_panel.h"
#include "instrument_session.h"
#include "measurement_controller.h"
#include "measurement_panel.h"
#include "multimeter_controller.h"
#include "multimeter_panel.h"
#include "multimeter_recorder.h"
#include "scope_view.h"
#include "status_line_controller.h"
#include "test_application.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;
using qv::client::DmmReading;

// 1 ms/div, CH1 at 1 V/div, a multimeter reading.
std::shared_ptr<const ShownFrame> Frame() {
    auto frame = std::make_shared<ShownFrame>();
    frame->settings.on = {true, false};
    frame->settings.timeIndex = 16;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
    frame->sampleRate = 1e5;
    frame->multimeter = qv::client::DmmReading{0.5, 1, 1.25, false};
    return frame;
}

// The multimeter dock tabbed with another, in a window on the screen.
class MultimeterDock : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        panel_ = new MultimeterPanel;
        multimeterDock_ = Dock("multimeter", panel_);
        otherDock_ = Dock("other", new QLabel("other"));
        window_.tabifyDockWidget(multimeterDock_, otherDock_);
        controller_ = new MultimeterController(&session_, &recorder_, panel_, &window_);
        window_.resize(800, 600);
        window_.show();
    }
    QDockWidget* Dock(const QString& name, QWidget* content) {
        auto* dock = new QDockWidget(name, &window_);
        dock->setObjectName(name);
        dock->setWidget(content);
        window_.addDockWidget(Qt::RightDockWidgetArea, dock);
        return dock;
    }
    // A frame `after` the log's start, carrying `reading`.
    void ShowAt(std::chrono::milliseconds after, const std::optional<qv::client::DmmReading>& reading) {
        now_ = {start_.wall + after, start_.steady + after};
        auto frame = std::make_shared<ShownFrame>();
        frame->multimeter = reading;
        session_.Show(frame);
    }
    static std::string Text(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // After a frame, once the window has laid out what was raised.
    bool ReadAfterFrame() {
        ProcessEventsUntil([] { return false; }, 100ms);
        session_.Show(Frame());
        return session_.multimeterShown();
    }

    // The log's clock, which the test moves.
    const MultimeterRecorder::Instant start_{std::chrono::system_clock::time_point(1799112926000ms),
                                            std::chrono::steady_clock::time_point(500s)};
    MultimeterRecorder::Instant now_ = start_;
    QMainWindow window_;
    InstrumentSession session_;
    MultimeterRecorder recorder_{&session_, nullptr, [this] { return now_; }};
    MultimeterController* controller_ = nullptr;
    QTemporaryDir folder_;
    MultimeterPanel* panel_ = nullptr;
    QDockWidget* multimeterDock_ = nullptr;
    QDockWidget* otherDock_ = nullptr;
};

TEST_F(MultimeterDock, ReadOnlyWhileItsTabIsOnTop) {
    multimeterDock_->raise();
    EXPECT_TRUE(ReadAfterFrame());
    otherDock_->raise();
    EXPECT_FALSE(ReadAfterFrame());
    multimeterDock_->raise();
    EXPECT_TRUE(ReadAfterFrame());
    window_.hide();
    EXPECT_FALSE(ReadAfterFrame());
}

TEST_F(MultimeterDock, ReadingShownInTheDock) {
    multimeterDock_->raise();
    session_.Show(Frame());
    const auto* reading = panel_->findChild<QLabel*>("multimeterReading");
    ASSERT_NE(reading, nullptr);
    EXPECT_FALSE(reading->text().isEmpty());
}

TEST_F(MultimeterDock, LogWrittenFromTheWindowIsTheWritersFormat) {
    const QString path = folder_.filePath("dmm.csv");
    ASSERT_TRUE(controller_->StartLog(path));
    const DmmReading volts{3.0, QV_DMM_DC_VOLTAGE, 1.25, false};
    const DmmReading later{3.25, QV_DMM_DC_VOLTAGE, -0.0123, false};
    const DmmReading over{3.5, QV_DMM_DC_VOLTAGE, 99.0, true};
    ShowAt(100ms, volts);
    ShowAt(150ms, volts);  // carried again by the next frame: not a second line
    ShowAt(350ms, later);
    ShowAt(600ms, over);
    ShowAt(850ms, std::nullopt);
    ShowAt(900ms, std::nullopt);
    EXPECT_EQ(recorder_.linesLogged(), 4);
    recorder_.StopLog();
    ShowAt(1100ms, DmmReading{4.0, QV_DMM_DC_VOLTAGE, 2.0, false});  // after the stop

    std::ostringstream expected;
    qv::client::WriteDmmLogHeader(expected);
    const auto entry = [this](std::chrono::milliseconds after, const std::optional<DmmReading>& reading) {
        return qv::client::DmmLogEntry{qv::client::LocalTimeStampOf(start_.wall + after),
                                       std::chrono::duration<double>(after).count(), reading};
    };
    qv::client::WriteDmmLogEntry(entry(100ms, volts), expected);
    qv::client::WriteDmmLogEntry(entry(350ms, later), expected);
    qv::client::WriteDmmLogEntry(entry(600ms, over), expected);
    qv::client::WriteDmmLogEntry(entry(850ms, std::nullopt), expected);
    EXPECT_EQ(Text(path), expected.str());
}

TEST_F(MultimeterDock, ALogKeepsTheReadingsComingWhileTheDockIsHiddenUnlessPaused) {
    otherDock_->raise();
    ProcessEventsUntil([] { return false; }, 100ms);
    ShowAt(0ms, std::nullopt);
    EXPECT_FALSE(session_.multimeterShown());
    ASSERT_TRUE(controller_->StartLog(folder_.filePath("hidden.csv")));
    ShowAt(10ms, std::nullopt);
    EXPECT_TRUE(session_.multimeterShown());
    panel_->findChild<QPushButton*>("dmmLogPause")->click();
    EXPECT_TRUE(recorder_.logPaused());
    EXPECT_EQ(panel_->findChild<QPushButton*>("dmmLogPause")->text(), "Resume");
    ShowAt(20ms, std::nullopt);
    EXPECT_FALSE(session_.multimeterShown());
    panel_->findChild<QPushButton*>("dmmLogPause")->click();
    panel_->findChild<QPushButton*>("dmmLogStop")->click();
    EXPECT_FALSE(recorder_.logging());
    EXPECT_FALSE(panel_->findChild<QPushButton*>("dmmLogStop")->isEnabled());
}

TEST_F(MultimeterDock, AFileThatCannotBeWrittenIsRefusedOnThePanel) {
    EXPECT_FALSE(controller_->StartLog(folder_.filePath("no/such/folder.csv")));
    EXPECT_FALSE(recorder_.logging());
    EXPECT_TRUE(panel_->findChild<QLabel*>("dmmLogState")->text().contains("cannot write"));
}

TEST_F(MultimeterDock, StatisticsOfTheReadingsReachTheDockAndResetClearsThem) {
    ShowAt(0ms, DmmReading{1.0, QV_DMM_DC_VOLTAGE, 1.0, false});
    ShowAt(250ms, DmmReading{1.25, QV_DMM_DC_VOLTAGE, 3.0, false});
    const auto* statistics = panel_->findChild<QLabel*>("trendStatistics");
    EXPECT_EQ(statistics->text().toStdString(), "min 1 V  max 3 V  mean 2.000 V  n = 2");
    EXPECT_EQ(recorder_.trend().points().size(), 2u);
    panel_->findChild<QPushButton*>("trendReset")->click();
    EXPECT_TRUE(recorder_.trend().points().empty());
    EXPECT_EQ(statistics->text().toStdString(), "min --  max --  mean --");
    // The function is kept for the setup through the reset.
    EXPECT_EQ(controller_->SaveSetup().value("function").toString(), "dcv");
}

// Stepping back through the history shows past readings in the dock only:
// the trend and the log keep to the live ones, which go on meanwhile.
TEST_F(MultimeterDock, PastFramesLeaveTheTrendAndTheLogAlone) {
    ASSERT_TRUE(controller_->StartLog(folder_.filePath("past.csv")));
    std::vector<std::shared_ptr<const ShownFrame>> frames;
    for (int i = 0; i < 4; ++i) {
        now_ = {start_.wall + i * 250ms, start_.steady + i * 250ms};
        auto frame = std::make_shared<ShownFrame>();
        frame->multimeter = DmmReading{0.25 * (i + 1), QV_DMM_DC_VOLTAGE, 1.0 + i, false};
        frames.push_back(frame);
        session_.Show(frame);
    }
    ASSERT_EQ(recorder_.trend().points().size(), 4u);
    for (int back = 2; back >= 0; --back) session_.ShowPast(frames[static_cast<std::size_t>(back)]);
    EXPECT_EQ(recorder_.trend().points().size(), 4u);
    EXPECT_EQ(recorder_.linesLogged(), 4);
    ShowAt(1250ms, DmmReading{1.25, QV_DMM_DC_VOLTAGE, 5.0, false});  // live, while the past one is shown
    EXPECT_EQ(recorder_.trend().points().size(), 5u);
    EXPECT_EQ(recorder_.linesLogged(), 5);
}

// A setup's function without an instrument waits for one, and is saved as chosen.
TEST_F(MultimeterDock, ASetupsFunctionWaitsForAnInstrument) {
    controller_->LoadSetup(QJsonObject{{"function", "dcv"}});
    EXPECT_TRUE(controller_->functionPending());
    EXPECT_EQ(controller_->SaveSetup().value("function").toString(), "dcv");
    LinkStatus linked;
    linked.state = LinkState::kConnected;
    session_.ShowLink(linked);
    session_.Show(Frame());  // the settings are read: the function goes
    EXPECT_TRUE(session_.settingsRead());
    EXPECT_FALSE(controller_->functionPending());
}

// The chart draws the readings in CH1's colour, and a word while it has none.
TEST_F(MultimeterDock, TrendChartDrawsTheReadings) {
    multimeterDock_->raise();
    auto* chart = panel_->findChild<QWidget*>("dmmTrendChart");
    ASSERT_NE(chart, nullptr);
    const auto traced = [chart] {
        const QImage image = chart->grab().toImage();
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) pixels += image.pixelColor(x, y) == TraceColour(0) ? 1 : 0;
        }
        return pixels;
    };
    EXPECT_EQ(traced(), 0);
    for (int i = 0; i < 20; ++i) ShowAt(std::chrono::milliseconds(250 * i), DmmReading{0.25 * i, QV_DMM_DC_VOLTAGE, i % 5 * 0.1, i == 12});
    EXPECT_GT(traced(), chart->width() / 2);
}

TEST(MeasurementControllerTest, CursorsSwitchedOnInTheDockArePlacedOnTheFramesScales) {
    TestApplication();
    InstrumentSession session;
    MeasurementPanel panel;
    ScopeView view;
    MeasurementController controller(&session, &panel, &view);
    controller.ShowCursors(true, true, 1);  // no frame yet: switched on where they are
    EXPECT_TRUE(view.display().cursors.timeShown);
    EXPECT_DOUBLE_EQ(view.display().cursors.time2, 0.0);
    controller.ShowCursors(false, false, 1);
    session.Show(Frame());
    controller.ShowCursors(true, true, 1);
    const DisplayState& shown = view.display();
    EXPECT_DOUBLE_EQ(shown.cursors.time1, -1e-3);
    EXPECT_DOUBLE_EQ(shown.cursors.time2, 1e-3);
    EXPECT_DOUBLE_EQ(shown.cursors.volts2, 1.0);
    EXPECT_EQ(shown.cursorChannel, 1);
    const auto* readout = panel.findChild<QLabel*>("cursorReadout");
    ASSERT_NE(readout, nullptr);
    EXPECT_FALSE(readout->text().isEmpty());
}

// A read-back taken on another thread while a change of language replaces
// the panel that asked for it is shown on the new one.
TEST(GeneratorControllerTest, ReadBackReachesThePanelBuiltSinceItWasAsked) {
    TestApplication();
    InstrumentSession session;
    auto* asking = new GeneratorPanel;
    auto* parts = new QObject;
    new GeneratorController(&session, asking, parts);
    qv::client::GeneratorState state;
    state.waveType = qv::client::kSquareWave;
    state.frequencyHz = 1000;
    state.amplitudeMilliVpp = 2000;
    std::thread worker([&session, state] { session.ShowGenerator(state); });
    worker.join();
    delete parts;
    delete asking;
    GeneratorPanel shown;
    GeneratorController controller(&session, &shown);
    auto* readBack = shown.findChild<QLabel*>("generatorReadBack");
    ASSERT_NE(readBack, nullptr);
    const QString before = readBack->text();
    ASSERT_TRUE(ProcessEventsUntil([&] { return readBack->text() != before; }, 2s));
    EXPECT_TRUE(readBack->text().contains("kHz")) << readBack->text().toStdString();
}

TEST(StatusLineControllerTest, ScalesAndRateOfEachFrame) {
    TestApplication();
    std::int64_t now = 0;
    InstrumentSession session(nullptr, [&now] { return now; });
    QStatusBar bar;
    QLabel link;
    QLabel scales;
    StatusLineController status(&session, &bar, &link, &scales);
    EXPECT_EQ(link.text(), "No instrument");
    session.ShowLink(LinkStatus{LinkState::kConnected, {}});  // a rate is shown only while frames come
    for (int i = 0; i < 5; ++i) {
        now += 250;
        session.Show(Frame());
    }
    // 2 frames in the first 500 ms, then 2 in the next.
    EXPECT_EQ(scales.text().toStdString(), "1.000 ms/div   100.0kSa/s   4.0 fps");
    session.Open(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:1"), 0});
    EXPECT_TRUE(link.text().startsWith("Connecting to 127.0.0.1:1")) << link.text().toStdString();
    ASSERT_TRUE(ProcessEventsUntil([&] { return link.text().startsWith("Disconnected: 127.0.0.1:1"); }, 10s))
        << link.text().toStdString();
    session.Close();
}

}  // namespace
}  // namespace qvscope
