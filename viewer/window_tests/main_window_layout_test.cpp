// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window on small screens, in English and in Chinese: its minimum size,
// the status line and every dock's panel within reach at 1366 x 768 and at
// 200 % on 1920 x 1080, also with everything under the screen shown at
// once, and the View menu that shows and hides the docks and
// lays them out again.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTranslator>

#include <iterator>
#include <memory>
#include <string>

#include "decode_rows_view.h"
#include "fft_pane.h"
#include "fft_view.h"
#include "history_strip.h"
#include "language.h"
#include "main_window.h"
#include "measurement_chips.h"
#include "overview_strip.h"
#include "scope_view.h"
#include "test_application.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

const char* const kDockNames[] = {"scopeDock",      "processingDock", "measurementDock", "multimeterDock",
                                  "generatorDock",  "referencesDock", "displayDock",     "decodeDock"};
// Every dock but the scope's is tabbed with the processing dock.
constexpr int kTabbedWithProcessing = static_cast<int>(std::size(kDockNames)) - 2;

// A window with the saved settings of a fresh user, in the language given.
class MainWindowLayout : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        UseFreshSettings("qvscope_layout_settings");
        TestApplication();
    }
    void SetUp() override {
        ASSERT_EQ(InstallTranslation(TestApplication(), GetParam()), GetParam());
        window_ = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        window_.reset();
        for (QTranslator* translator : TestApplication().findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    void ShowAt(int width, int height) {
        window_->resize(width, height);
        window_->show();
        ProcessEventsUntil([] { return false; }, 100ms);
    }
    QDockWidget* Dock(const char* name) const { return window_->findChild<QDockWidget*>(name); }
    // All that can stack under the screen at once: the most chips, the
    // overview strip of a zoom, the history strip of a stopped scope, the
    // FFT pane and three rows of decoded items.
    void ShowEverythingUnderTheScreen() {
        auto frame = std::make_shared<ShownFrame>();
        frame->settings.on = {true, true};
        frame->settings.timeIndex = 16;
        frame->sampleRate = 1.2e5;
        frame->pointRate = frame->sampleRate;
        ShownTrace trace;
        trace.channel = 1;
        trace.interval = 1.0 / frame->sampleRate;
        trace.firstTime = -5e-3;
        trace.volts.assign(1200, 1.0f);
        frame->traces.push_back(trace);
        window_->scopeView()->ShowFrame(frame);
        window_->scopeView()->SetZoom(ZoomedAcross(ViewWindow{}, 4.0, 0.5));
        std::vector<MeasurementReading> readings;
        for (int i = 0; i < static_cast<int>(kMostChosenMeasurements); ++i) {
            MeasurementReading reading;
            reading.chosen = {i % 2 == 0 ? MeasuredSource::kChannel1 : MeasuredSource::kChannel2,
                              static_cast<qv::client::MeasurementId>(i)};
            reading.current = 1.0;
            readings.push_back(reading);
        }
        window_->findChild<MeasurementChips*>()->Show(readings);
        auto decoding = std::make_shared<FrameDecoding>();
        decoding->frameNumber = frame->number;
        decoding->firstTime = trace.firstTime;
        decoding->interval = trace.interval;
        decoding->result.rowNames = {"RX bits", "RX", "TX", "RX warnings"};
        for (int row = 0; row < 4; ++row) decoding->result.annotations.push_back({100, 200, 0, row, {"0x55", "U"}});
        window_->findChild<DecodeRowsView*>()->ShowDecoding(decoding);
        window_->findChild<OverviewStrip*>()->show();
        window_->findChild<HistoryStrip*>()->show();
        window_->findChild<FftPane*>()->show();
    }
    // The dock inside the window and all of its panel in reach once raised:
    // laid out at its own needs at the least, the width in view, the height
    // by scrolling.
    void ExpectPanelReachable(const char* name, const QRect& inside) {
        QDockWidget* dock = Dock(name);
        ASSERT_NE(dock, nullptr) << name;
        dock->raise();
        ProcessEventsUntil([] { return false; }, 50ms);
        EXPECT_TRUE(inside.contains(dock->geometry())) << name << " at " << inside.width();
        auto* area = qobject_cast<QScrollArea*>(dock->widget());
        ASSERT_NE(area, nullptr) << name;
        const QWidget* panel = area->widget();
        EXPECT_GE(panel->height(), panel->minimumSizeHint().height()) << name << " at " << inside.width();
        EXPECT_LE(panel->width(), area->viewport()->width()) << name << " at " << inside.width();
        EXPECT_GE(area->verticalScrollBar()->maximum() + area->viewport()->height(), panel->height()) << name;
    }

    std::unique_ptr<MainWindow> window_;
};

TEST_P(MainWindowLayout, MinimumSizeFitsALaptopScreen) {
    EXPECT_LE(window_->minimumSizeHint().width(), 1024);
    EXPECT_LE(window_->minimumSizeHint().height(), 640);
    ShowAt(100, 100);
    EXPECT_LE(window_->width(), 1024);
    EXPECT_LE(window_->height(), 640);
}

// Everything under the screen at once still fits a laptop: at its least the
// window is no taller than 640, and on the about 700 pixels a 1366 x 768
// screen leaves under the title and task bars the status line and the FFT
// view are whole and the screen still shows a usable picture.
TEST_P(MainWindowLayout, EverythingUnderTheScreenFitsALaptopScreen) {
    ShowEverythingUnderTheScreen();
    ShowAt(1366, 700);
    ASSERT_EQ(window_->findChild<DecodeRowsView*>()->Picture().rows.size(), 3u);
    for (const char* shown : {"decodeRows", "overviewStrip"}) {
        EXPECT_TRUE(window_->findChild<QWidget*>(shown)->isVisible()) << shown;
    }
    EXPECT_TRUE(window_->findChild<MeasurementChips*>()->isVisible());
    EXPECT_TRUE(window_->findChild<HistoryStrip*>()->isVisible());
    EXPECT_LE(window_->minimumSizeHint().width(), 1024);
    EXPECT_LE(window_->minimumSizeHint().height(), 640);
    ASSERT_EQ(window_->size(), QSize(1366, 700));
    const QRect inside = window_->rect();
    EXPECT_TRUE(inside.contains(window_->statusBar()->geometry())) << window_->statusBar()->geometry().bottom();
    const FftView* fft = window_->findChild<FftPane*>()->view();
    ASSERT_TRUE(fft->isVisible());
    const QRect fftInWindow(fft->mapTo(window_.get(), QPoint(0, 0)), fft->size());
    EXPECT_TRUE(inside.contains(fftInWindow)) << fftInWindow.bottom();
    EXPECT_LE(fftInWindow.bottom(), window_->statusBar()->geometry().top());
    EXPECT_GE(window_->scopeView()->height(), 240);
    EXPECT_GT(window_->scopeView()->height(), fft->height()) << "the screen stays the main picture";
}

// A 1366 x 768 laptop, and a 1920 x 1080 screen at 200 % scaling.
TEST_P(MainWindowLayout, OnSmallScreensStatusLineAndEveryPanelAreReachable) {
    for (const QSize screen : {QSize(1366, 768), QSize(960, 540)}) {
        ShowAt(screen.width(), screen.height());
        ASSERT_EQ(window_->size(), screen);
        const QRect inside = window_->rect();
        EXPECT_TRUE(window_->statusBar()->isVisible());
        EXPECT_TRUE(inside.contains(window_->statusBar()->geometry())) << window_->statusBar()->geometry().bottom();
        for (const char* name : kDockNames) ExpectPanelReachable(name, inside);
    }
}

TEST_P(MainWindowLayout, ViewMenuHidesAndShowsEachDock) {
    ShowAt(1366, 768);
    const QAction* restore = window_->findChild<QAction*>("restoreLayout");
    ASSERT_NE(restore, nullptr);
    auto* view = qobject_cast<QMenu*>(restore->parent());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window_->menuBar()->actions().contains(view->menuAction()));
    for (const char* name : kDockNames) {
        QDockWidget* dock = Dock(name);
        ASSERT_TRUE(view->actions().contains(dock->toggleViewAction())) << name;
        dock->toggleViewAction()->trigger();
        EXPECT_TRUE(dock->isHidden()) << name;
        dock->toggleViewAction()->trigger();
        EXPECT_FALSE(dock->isHidden()) << name;
    }
}

TEST_P(MainWindowLayout, RestoreDefaultLayoutUndoesMovedHiddenAndFloatingDocks) {
    ShowAt(1366, 768);
    const QList<QDockWidget*> tabbed = window_->tabifiedDockWidgets(Dock("processingDock"));
    ASSERT_EQ(tabbed.size(), kTabbedWithProcessing);
    Dock("generatorDock")->toggleViewAction()->trigger();
    Dock("scopeDock")->setFloating(true);
    window_->addDockWidget(Qt::LeftDockWidgetArea, Dock("measurementDock"));
    ProcessEventsUntil([] { return false; }, 50ms);
    ASSERT_EQ(window_->dockWidgetArea(Dock("measurementDock")), Qt::LeftDockWidgetArea);

    window_->findChild<QAction*>("restoreLayout")->trigger();
    ProcessEventsUntil([] { return false; }, 100ms);
    for (const char* name : kDockNames) {
        EXPECT_FALSE(Dock(name)->isHidden()) << name;
        EXPECT_FALSE(Dock(name)->isFloating()) << name;
        EXPECT_EQ(window_->dockWidgetArea(Dock(name)), Qt::RightDockWidgetArea) << name;
    }
    EXPECT_TRUE(window_->tabifiedDockWidgets(Dock("scopeDock")).isEmpty());
    const QList<QDockWidget*> restored = window_->tabifiedDockWidgets(Dock("processingDock"));
    EXPECT_EQ(QSet<QDockWidget*>(restored.begin(), restored.end()), QSet<QDockWidget*>(tabbed.begin(), tabbed.end()));
    EXPECT_FALSE(Dock("measurementDock")->visibleRegion().isEmpty());
    EXPECT_TRUE(Dock("generatorDock")->visibleRegion().isEmpty());
}

// A layout the user left is what the next window starts with, and the
// default is still one menu choice away.
TEST_P(MainWindowLayout, SavedLayoutComesBackInANewWindow) {
    ShowAt(1366, 768);
    Dock("generatorDock")->toggleViewAction()->trigger();
    window_->addDockWidget(Qt::LeftDockWidgetArea, Dock("measurementDock"));
    const QByteArray saved = window_->saveState();

    window_ = std::make_unique<MainWindow>();
    ShowAt(1366, 768);
    ASSERT_TRUE(window_->restoreState(saved));
    EXPECT_TRUE(Dock("generatorDock")->isHidden());
    EXPECT_EQ(window_->dockWidgetArea(Dock("measurementDock")), Qt::LeftDockWidgetArea);
    window_->findChild<QAction*>("restoreLayout")->trigger();
    EXPECT_FALSE(Dock("generatorDock")->isHidden());
    EXPECT_EQ(window_->dockWidgetArea(Dock("measurementDock")), Qt::RightDockWidgetArea);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLayout, ::testing::Values("en", "zh_CN"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qvscope
