// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The chips under the screen, offscreen: two measurements chosen from the
// dock's menu show their values and counts after frames, a reset clears
// them, a frame shown again (replayed, re-read while stopped, or from the
// history) is not counted again, a clipped channel's chip
// says so; the choice kept in the settings and carried by a setup; in the
// window, one row under the screen at 1366 x 768 that outlives a change of
// language with its statistics.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QJsonArray>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "chip_choice_button.h"
#include "instrument_session.h"
#include "language.h"
#include "main_window.h"
#include "measurement_chips.h"
#include "measurement_panel.h"
#include "scope_view.h"
#include "statistics_controller.h"
#include "test_application.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;
using qv::client::MeasurementId;

const ChosenMeasurement kFrequency{MeasuredSource::kChannel1, MeasurementId::kFrequency};
const ChosenMeasurement kPeakToPeak{MeasuredSource::kChannel2, MeasurementId::kPeakToPeak};

// Both channels at 1 V/div; CH1 at `frequency`, CH2 2 V peak to peak.
std::shared_ptr<const ShownFrame> Frame(double frequency, bool clipped = false) {
    auto frame = std::make_shared<ShownFrame>();
    frame->settings.on = {true, true};
    frame->settings.timeIndex = 16;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
    frame->settings.scale[1] = qv::client::ChannelScale{6, 128, 0};
    frame->sampleRate = 1e5;
    frame->clipped[0] = clipped;
    for (int c = 0; c < 2; ++c) {
        qv::client::MeasurementRow row;
        row.fill(std::nan(""));
        row[static_cast<std::size_t>(MeasurementId::kFrequency)] = frequency;
        row[static_cast<std::size_t>(MeasurementId::kPeakToPeak)] = 2.0;
        frame->measurements[c] = row;
    }
    return frame;
}

QLabel* ChipLabel(const QWidget& in, const ChosenMeasurement& chosen, const char* line) {
    auto* chip = in.findChild<QFrame*>(QString("chip_%1").arg(QString::fromStdString(KeyOf(chosen))));
    return chip != nullptr ? chip->findChild<QLabel*>(line) : nullptr;
}

QString ChipText(const QWidget& in, const ChosenMeasurement& chosen, const char* line) {
    const QLabel* label = ChipLabel(in, chosen, line);
    return label != nullptr ? label->text() : QString("no chip");
}

void Pick(const MeasurementPanel& panel, const ChosenMeasurement& chosen) {
    QAction* action = panel.chipChoice()->Action(chosen);
    ASSERT_NE(action, nullptr);
    action->trigger();
}

class MeasurementChipsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication(); }
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        settings_ = std::make_unique<ViewerSettings>(folder_.filePath("qvscope.ini"));
        controller_ = std::make_unique<StatisticsController>(&session_, panel_.chipChoice(), &chips_, settings_.get());
        controller_->SetRefreshInterval(0ms);
    }

    QTemporaryDir folder_;
    std::unique_ptr<ViewerSettings> settings_;
    InstrumentSession session_;
    MeasurementPanel panel_;
    MeasurementChips chips_;
    std::unique_ptr<StatisticsController> controller_;
};

TEST_F(MeasurementChipsTest, ChosenMeasurementsShowTheirValuesAndStatisticsUntilReset) {
    EXPECT_TRUE(chips_.isHidden());
    Pick(panel_, kFrequency);
    Pick(panel_, kPeakToPeak);
    EXPECT_FALSE(chips_.isHidden());
    EXPECT_TRUE(panel_.chipChoice()->Action(kFrequency)->isChecked());
    for (const double f : {1000.0, 1004.0, 996.0, 1002.0, 998.0}) session_.Show(Frame(f));

    EXPECT_EQ(ChipText(chips_, kFrequency, "chipSource"), "CH1");
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipName"), "Freq");
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipValue"), "998.0 Hz");
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipStatistics"), QString::fromUtf8("μ 1.000 kHz  σ 2.828 Hz  n 5"));
    const QString tip = ChipLabel(chips_, kFrequency, "chipValue")->parentWidget()->toolTip();
    EXPECT_TRUE(tip.contains("minimum 996.0 Hz")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("maximum 1.004 kHz")) << tip.toStdString();
    EXPECT_EQ(ChipText(chips_, kPeakToPeak, "chipSource"), "CH2");
    EXPECT_EQ(ChipText(chips_, kPeakToPeak, "chipValue"), "2.000 V");
    EXPECT_EQ(ChipText(chips_, kPeakToPeak, "chipStatistics"), QString::fromUtf8("μ 2.000 V  σ 0.000 V  n 5"));

    session_.Replay();  // shown again to parts built anew: not a new frame
    EXPECT_TRUE(ChipText(chips_, kFrequency, "chipStatistics").endsWith("n 5"));

    chips_.findChild<QPushButton*>("resetStatistics")->click();
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipStatistics"), QString::fromUtf8("μ —  σ —  n 0"));
    session_.Show(Frame(1000));
    EXPECT_TRUE(ChipText(chips_, kFrequency, "chipStatistics").endsWith("n 1"));

    Pick(panel_, kFrequency);  // unchosen
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipValue"), "no chip");
    Pick(panel_, kPeakToPeak);
    EXPECT_TRUE(chips_.isHidden());
}

TEST_F(MeasurementChipsTest, AClippedChannelsChipSaysSoAndAMissingValueIsADash) {
    Pick(panel_, kFrequency);
    session_.Show(Frame(std::nan(""), true));
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipSource"), "CH1 clipped");
    EXPECT_TRUE(ChipLabel(chips_, kFrequency, "chipSource")->property("clipped").toBool());
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipValue"), QString::fromUtf8("—"));
    session_.Show(Frame(1000));
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipSource"), "CH1");
    EXPECT_FALSE(ChipLabel(chips_, kFrequency, "chipSource")->property("clipped").toBool());
    // No instrument answers this session: the values are of no live picture.
    ASSERT_EQ(session_.acquisitionState(), AcquisitionState::kOffline);
    EXPECT_FALSE(ChipLabel(chips_, kFrequency, "chipValue")->isEnabled());
}

TEST_F(MeasurementChipsTest, NoMoreThanARowsWorthCanBeChosen) {
    for (int i = 0; i < static_cast<int>(kMostChosenMeasurements); ++i) {
        Pick(panel_, {MeasuredSource::kChannel1, static_cast<MeasurementId>(i)});
    }
    QAction* ninth = panel_.chipChoice()->Action({MeasuredSource::kChannel2, MeasurementId::kRms});
    EXPECT_FALSE(ninth->isEnabled());
    ninth->trigger();
    EXPECT_FALSE(ninth->isChecked());
    EXPECT_EQ(controller_->Options().chosen.size(), kMostChosenMeasurements);
}

TEST_F(MeasurementChipsTest, TheChoiceIsKeptInTheSettings) {
    Pick(panel_, kPeakToPeak);
    Pick(panel_, kFrequency);
    MeasurementPanel panel;
    MeasurementChips chips;
    StatisticsController later(&session_, panel.chipChoice(), &chips, settings_.get());
    EXPECT_EQ(later.Options().chosen, (std::vector<ChosenMeasurement>{kPeakToPeak, kFrequency}));
    EXPECT_TRUE(panel.chipChoice()->Action(kFrequency)->isChecked());
}

TEST_F(MeasurementChipsTest, SetupRoundTripKeepsTheChoiceAndIgnoresWhatItDoesNotKnow) {
    Pick(panel_, kFrequency);
    Pick(panel_, {MeasuredSource::kReference2, MeasurementId::kRms});
    const QJsonObject saved = controller_->SaveSetup();
    EXPECT_EQ(saved.value("chosen").toArray().size(), 2);

    MeasurementPanel panel;
    MeasurementChips chips;
    StatisticsController loaded(&session_, panel.chipChoice(), &chips, nullptr);
    loaded.LoadSetup(saved);
    EXPECT_EQ(loaded.Options(), controller_->Options());

    for (const QJsonObject& kept : {QJsonObject{}, QJsonObject{{"chosen", "CH1:rms"}}, QJsonObject{{"other", 1}}}) {
        loaded.LoadSetup(kept);
        EXPECT_EQ(loaded.Options(), controller_->Options());
    }
    loaded.LoadSetup(QJsonObject{{"chosen", QJsonArray{"CH2:period", "CH9:period", 7, "CH2:volume"}}, {"x", 1}});
    EXPECT_EQ(loaded.Options().chosen, (std::vector<ChosenMeasurement>{{MeasuredSource::kChannel2, MeasurementId::kPeriod}}));
}

// A frame counts once as it is acquired: not when a stopped instrument's
// record is read again, nor when the history shows it again; live frames
// that come while a past one is shown still count.
TEST_F(MeasurementChipsTest, OnlyNewLiveAcquisitionsAreCounted) {
    Pick(panel_, kFrequency);
    std::vector<std::shared_ptr<const ShownFrame>> shown;
    for (const double f : {1000.0, 1001.0, 1002.0, 1003.0, 1004.0}) {
        shown.push_back(Frame(f));
        session_.Show(shown.back());
    }
    for (int reread = 0; reread < 3; ++reread) {
        auto stopped = std::make_shared<ShownFrame>(*Frame(1004.0));
        stopped->settings.running = false;
        session_.Show(stopped);
    }
    EXPECT_TRUE(ChipText(chips_, kFrequency, "chipStatistics").endsWith("n 5"));
    for (int back = 3; back >= 1; --back) session_.ShowPast(shown[static_cast<std::size_t>(back)]);
    EXPECT_TRUE(ChipText(chips_, kFrequency, "chipStatistics").endsWith("n 5"));
    session_.Show(Frame(1005.0));
    EXPECT_TRUE(ChipText(chips_, kFrequency, "chipStatistics").endsWith("n 6"));
}

// Frames quicker than the chips' refresh: the first shows at once, the last
// when the interval has passed; every one is counted.
TEST_F(MeasurementChipsTest, ChipsFollowQuickFramesAtTheirOwnPace) {
    controller_->SetRefreshInterval(100ms);
    Pick(panel_, kFrequency);
    session_.Show(Frame(1000));
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipValue"), "1.000 kHz");
    for (const double f : {1001.0, 1002.0, 1003.0}) session_.Show(Frame(f));
    EXPECT_EQ(ChipText(chips_, kFrequency, "chipValue"), "1.000 kHz");
    EXPECT_TRUE(ProcessEventsUntil([&] { return ChipText(chips_, kFrequency, "chipValue") == "1.003 kHz"; }, 2s));
    EXPECT_TRUE(ChipText(chips_, kFrequency, "chipStatistics").endsWith("n 4"));
}

// The references' owner hands its traces with each frame; a new reference
// starts its statistics again.
TEST_F(MeasurementChipsTest, ReferencesAreMeasuredFromWhatTheirOwnerHolds) {
    const ChosenMeasurement r1Maximum{MeasuredSource::kReference1, MeasurementId::kMaximum};
    Pick(panel_, r1Maximum);
    ShownTrace reference;
    reference.volts.assign(200, 0.5f);
    reference.interval = 1e-6;
    controller_->SetReferences([&reference] { return MeasuredReferences{&reference, nullptr, nullptr, nullptr}; });
    session_.Show(Frame(1000));
    session_.Show(Frame(1000));
    EXPECT_EQ(ChipText(chips_, r1Maximum, "chipValue"), "500.0 mV");
    EXPECT_TRUE(ChipText(chips_, r1Maximum, "chipStatistics").endsWith("n 2"));
    controller_->ReferenceChanged(MeasuredSource::kReference1);
    EXPECT_TRUE(ChipText(chips_, r1Maximum, "chipStatistics").endsWith("n 0"));
}

class MeasurementChipsInTheWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseFreshSettings("qvscope_chips_settings");
        TestApplication();
    }
    void TearDown() override { InstallTranslation(TestApplication(), "en"); }
};

// Eight chips at 1366 x 768: one row under the screen, the screen keeps
// almost all of its height; the statistics outlive a change of language.
TEST_F(MeasurementChipsInTheWindow, OneRowUnderTheScreenThatOutlivesALanguageChange) {
    ASSERT_EQ(InstallTranslation(TestApplication(), "en"), "en");
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    ProcessEventsUntil([] { return false; }, 50ms);
    const int screenHeightBefore = window.scopeView()->height();
    auto* panel = window.findChild<MeasurementPanel*>();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < static_cast<int>(kMostChosenMeasurements); ++i) {
        Pick(*panel, {i < 4 ? MeasuredSource::kChannel1 : MeasuredSource::kChannel2, static_cast<MeasurementId>(i)});
    }
    auto* session = window.findChild<InstrumentSession*>();
    for (const double f : {1000.0, 1001.0, 1002.0}) session->Show(Frame(f));
    auto* chips = window.findChild<MeasurementChips*>();
    ASSERT_NE(chips, nullptr);
    // The chips' refresh.
    ASSERT_TRUE(ProcessEventsUntil([&] { return ChipText(*chips, kFrequency, "chipStatistics").endsWith("n 3"); }, 2s));
    const QRect screen = window.scopeView()->geometry();
    EXPECT_GE(chips->geometry().top(), screen.bottom());
    EXPECT_EQ(chips->parentWidget(), window.scopeView()->parentWidget());
    const QFrame* chip = chips->findChild<QFrame*>(QString("chip_%1").arg(QString::fromStdString(KeyOf(kFrequency))));
    ASSERT_NE(chip, nullptr);
    // One row, each chip whole in its height: no taller than a chip and a scroll bar.
    EXPECT_TRUE(chip->isVisible());
    const auto* row = chips->findChild<QScrollArea*>("measurementChipRow");
    ASSERT_NE(row, nullptr);
    EXPECT_GE(row->viewport()->height(), chip->height());
    EXPECT_GE(chip->height(), chip->minimumSizeHint().height());
    EXPECT_LE(chips->height(), chip->height() + 24);
    // Every chip in reach: in view, or by the scroll bar.
    EXPECT_EQ(row->horizontalScrollBar()->isVisible(), row->widget()->width() > row->viewport()->width());
    EXPECT_GE(row->widget()->width(), row->widget()->sizeHint().width());
    // Narrower than the chips: they scroll sideways, still whole in height.
    window.resize(1024, 640);
    ProcessEventsUntil([] { return false; }, 50ms);
    EXPECT_GT(row->widget()->width(), row->viewport()->width());
    EXPECT_TRUE(row->horizontalScrollBar()->isVisible());
    EXPECT_GE(row->viewport()->height(), chip->height());
    window.resize(1366, 768);
    ProcessEventsUntil([] { return false; }, 50ms);
    EXPECT_GE(window.scopeView()->height(), screenHeightBefore - chips->height());
    EXPECT_GE(window.scopeView()->height(), 400);

    ChooseLanguage(window, "zh_CN");
    EXPECT_TRUE(ChipText(*chips, kFrequency, "chipStatistics").endsWith("3")) << ChipText(*chips, kFrequency, "chipStatistics").toStdString();
    auto* rebuilt = window.findChild<MeasurementPanel*>();
    EXPECT_TRUE(rebuilt->chipChoice()->Action(kFrequency)->isChecked());
    session->Show(Frame(1003));
    EXPECT_TRUE(ProcessEventsUntil([&] { return ChipText(*chips, kFrequency, "chipStatistics").endsWith("4"); }, 2s));
}

}  // namespace
}  // namespace qvscope
