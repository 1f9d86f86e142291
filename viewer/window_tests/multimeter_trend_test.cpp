// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter dock's trend and log against a session fed frames by hand,
// on a clock the test sets: the log the window writes is the client's
// format line for line, readings are asked while a log runs with the dock
// hidden, and the trend's statistics reach the dock.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <QVHardDll.h>

#include <fstream>
#include <sstream>

#include "instrument_session.h"
#include "multimeter_controller.h"
#include "multimeter_panel.h"
#include "multimeter_recorder.h"
#include "test_application.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;
using qv::client::DmmReading;

// Every other field keeps its default, so a case controls just the meter part of the frame;
// std::nullopt stands for a frame with no reading.
std::shared_ptr<const ShownFrame> FrameWith(const std::optional<DmmReading>& reading) {
    auto frame = std::make_shared<ShownFrame>();
    frame->multimeter = reading;
    return frame;
}

class MultimeterTrend : public ::testing::Test {
protected:
    // The fixture holds a QMainWindow by value, and Qt needs its application object before any
    // widget is constructed. SetUp would be too late, as it runs after the members are built.
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        panel_ = new MultimeterPanel;
        multimeterDock_ = Dock("multimeter", panel_);
        otherDock_ = Dock("other", new QLabel("other"));
        // Tabbed docks share one place and one of them is in front, so raising the other dock is
        // enough to hide the multimeter.
        window_.tabifyDockWidget(multimeterDock_, otherDock_);
        controller_ = new MultimeterController(&session_, &recorder_, panel_, &window_);
        window_.resize(800, 600);
        window_.show();
    }
    // The window is the dock's parent and the dock takes over `content`, so the raw pointers kept
    // by the fixture are not deleted by hand.
    QDockWidget* Dock(const QString& name, QWidget* content) {
        auto* dock = new QDockWidget(name, &window_);
        dock->setObjectName(name);
        dock->setWidget(content);
        window_.addDockWidget(Qt::RightDockWidgetArea, dock);
        return dock;
    }
    // A frame `after` the log's start, carrying `reading`.
    void ShowAt(std::chrono::milliseconds after, const std::optional<DmmReading>& reading) {
        // Both clocks move together and count from `start_`, not from the previous call: 100ms
        // then 350ms are 250 ms apart. The clock is set before the frame is shown, so the recorder
        // sees the new time while handling it.
        now_ = {start_.wall + after, start_.steady + after};
        session_.Show(FrameWith(reading));
    }
    static std::string Text(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The two clocks have unrelated starting points, so a mix-up would show: a frame at 100ms is
    // 0.1 s into the log, while the raw steady clock reads 500.1 s.
    const MultimeterRecorder::Instant start_{std::chrono::system_clock::time_point(1799112926000ms),
                                            std::chrono::steady_clock::time_point(500s)};
    MultimeterRecorder::Instant now_ = start_;
    QMainWindow window_;
    InstrumentSession session_;
    // The lambda reads `now_` at each call, so later changes by ShowAt reach the recorder without
    // building it again.
    MultimeterRecorder recorder_{&session_, nullptr, [this] { return now_; }};
    MultimeterPanel* panel_ = nullptr;
    MultimeterController* controller_ = nullptr;
    QDockWidget* multimeterDock_ = nullptr;
    QDockWidget* otherDock_ = nullptr;
    QTemporaryDir folder_;
};

TEST_F(MultimeterTrend, LogWrittenFromTheWindowIsTheWritersFormat) {
    const QString path = folder_.filePath("dmm.csv");
    // The clock still stands at `start_` here, which makes the offsets passed to ShowAt the
    // elapsed times expected in the file.
    ASSERT_TRUE(controller_->StartLog(path));
    const DmmReading volts{3.0, QV_DMM_DC_VOLTAGE, 1.25, false};
    const DmmReading later{3.25, QV_DMM_DC_VOLTAGE, -0.0123, false};
    const DmmReading over{3.5, QV_DMM_DC_VOLTAGE, 99.0, true};
    ShowAt(100ms, volts);
    ShowAt(150ms, volts);  // carried again by the next frame: not a second line
    ShowAt(350ms, later);
    ShowAt(600ms, over);
    ShowAt(850ms, std::nullopt);
    // A second frame in a row without a reading adds no line; the four lines come from 100, 350,
    // 600 and 850 ms.
    ShowAt(900ms, std::nullopt);
    EXPECT_EQ(recorder_.linesLogged(), 4);
    recorder_.StopLog();
    ShowAt(1100ms, DmmReading{4.0, QV_DMM_DC_VOLTAGE, 2.0, false});  // after the stop

    std::ostringstream expected;
    qv::client::WriteDmmLogHeader(expected);
    // Builds the expected line from the same offset twice, as local wall time and as elapsed
    // seconds: 350ms gives 0.35.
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

TEST_F(MultimeterTrend, ALogKeepsTheReadingsComingWhileTheDockIsHiddenUnlessPaused) {
    otherDock_->raise();
    // The condition is never true, so the events of the tab change are processed until the 100 ms
    // run out.
    ProcessEventsUntil([] { return false; }, 100ms);
    ShowAt(0ms, std::nullopt);
    EXPECT_FALSE(session_.multimeterShown());
    ASSERT_TRUE(controller_->StartLog(folder_.filePath("hidden.csv")));
    // The dock is still behind the other tab, so the running log alone accounts for the flag
    // turning true with this frame.
    ShowAt(10ms, std::nullopt);
    EXPECT_TRUE(session_.multimeterShown());
    panel_->findChild<QPushButton*>("dmmLogPause")->click();
    EXPECT_TRUE(recorder_.logPaused());
    EXPECT_EQ(panel_->findChild<QPushButton*>("dmmLogPause")->text(), "Resume");
    ShowAt(20ms, std::nullopt);
    EXPECT_FALSE(session_.multimeterShown());
    // The same button resumes the log, so Stop is pressed on a running log rather than a paused
    // one.
    panel_->findChild<QPushButton*>("dmmLogPause")->click();
    panel_->findChild<QPushButton*>("dmmLogStop")->click();
    EXPECT_FALSE(recorder_.logging());
    EXPECT_FALSE(panel_->findChild<QPushButton*>("dmmLogStop")->isEnabled());
}

TEST_F(MultimeterTrend, AFileThatCannotBeWrittenIsRefusedOnThePanel) {
    // The fresh temporary folder has no such subfolders, so the file cannot be opened.
    EXPECT_FALSE(controller_->StartLog(folder_.filePath("no/such/folder.csv")));
    EXPECT_FALSE(recorder_.logging());
    EXPECT_TRUE(panel_->findChild<QLabel*>("dmmLogState")->text().contains("cannot write"));
}

TEST_F(MultimeterTrend, StatisticsOfTheReadingsReachTheDockAndResetClearsThem) {
    // No log is started in this case: the trend collects readings on its own. The mean is (1 + 3)
    // / 2 = 2.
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

}  // namespace
}  // namespace qvscope
