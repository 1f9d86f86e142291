// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The display dock on the offscreen screen: the persistence picture where
// earlier traces went, gone at a setting change or Clear; averaging and the
// envelope as painted from noisy frames; the options kept in the settings
// and in a setup's section.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <QVHardDll.h>

#include <chrono>
#include <memory>

#include "../tests/scope_settings_fixture.h"
#include "../tests/sine_codes.h"
#include "display_controller.h"
#include "display_panel.h"
#include "frame_processor.h"
#include "instrument_session.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "test_application.h"
#include "trace_colours.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr std::int16_t kSquareHighCode = 200;
constexpr std::int16_t kSquareLowCode = 60;

RawFrame Constant(std::int16_t code) {
    RawFrame raw;
    raw.samples[0].assign(QV_FRAME_LENGTH, code);
    return raw;
}

// CH1 flat at `first`, CH2 at `second`.
RawFrame Pair(std::int16_t first, std::int16_t second) {
    RawFrame raw = Constant(first);
    raw.samples[1].assign(QV_FRAME_LENGTH, second);
    return raw;
}

// A sine with noise of ±`noise` codes, different in each frame.
RawFrame NoisySine(unsigned& seed, int noise) {
    RawFrame raw;
    raw.samples[0] = SineCodes(3, 60);
    for (std::int16_t& code : raw.samples[0]) {
        seed = seed * 1103515245u + 12345u;
        code = static_cast<std::int16_t>(code + static_cast<int>((seed >> 16) % (2 * noise + 1)) - noise);
    }
    return raw;
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

class DisplayDock : public ::testing::Test {
protected:
    DisplayDock() {
        view_.resize(800, 600);
        QObject::connect(&session_, &InstrumentSession::frameArrived, &view_, &ScopeView::ShowFrame);
        options_.softwareTrigger = false;
    }
    void SetMode(PersistenceMode persistence, AcquisitionMode acquisition = AcquisitionMode::kNormal, int frames = 16) {
        DisplayOptions options;
        options.persistence.mode = persistence;
        options.averaging = AveragingOptions{acquisition, frames};
        controller_.SetOptions(options);
        options_.averaging = session_.processing().averaging;
    }
    // The frame made from `raw` as the worker would, shown through the session.
    QImage Show(const RawFrame& raw, const qv::client::ScopeSettings& settings) {
        now_ += 20ms;
        auto frame = std::make_shared<const ShownFrame>(processor_.Process(raw, settings, options_));
        session_.Show(frame);
        return view_.grab().toImage();
    }
    ScreenLayout Layout() const { return LayoutScreen(view_.rect(), view_.frame().get()); }
    // The pixel under CH1's flat trace at `code`, a third of the way across
    // the screen (clear of the graticule's lines).
    QPoint At(std::int16_t code) const {
        const ScreenLayout layout = Layout();
        return QPoint(layout.screen.left() + layout.screen.width() / 3,
                      layout.screen.top() + static_cast<int>(layout.mapping.YOfCode(code)));
    }

    // Before the widgets.
    struct Application {
        Application() { TestApplication(); }
    } application_;
    PersistenceMap::Clock::time_point now_{};
    InstrumentSession session_;
    ScopeView view_;
    DisplayPanel panel_;
    DisplayController controller_{&session_, &panel_, &view_, [this] { return now_; }};
    FrameProcessor processor_;
    ProcessingOptions options_;
    const qv::client::ScopeSettings settings_ = TestScopeSettings(12, false);
};

TEST_F(DisplayDock, PersistenceShowsWhereEarlierTracesWentInTheirColour) {
    SetMode(PersistenceMode::kInfinite);
    Show(Constant(kSquareHighCode), settings_);
    const QImage image = Show(Constant(kSquareLowCode), settings_);
    // The earlier trace, passed once as often as the most passed pixel: full grade.
    EXPECT_EQ(image.pixel(At(kSquareHighCode)), PersistenceColour(1, 1.0));
    EXPECT_EQ(image.pixelColor(At(kSquareLowCode)), TraceColour(1));
    // Off: the screen shows the newest trace alone.
    SetMode(PersistenceMode::kOff);
    const QImage off = view_.grab().toImage();
    EXPECT_NE(off.pixel(At(kSquareHighCode)), PersistenceColour(1, 1.0));
    EXPECT_EQ(off.pixelColor(At(kSquareLowCode)), TraceColour(1));
}

// Where both traces passed, the one graded brighter there shows; where one
// alone did, its own colour.
TEST_F(DisplayDock, PersistenceOfTwoTracesShowsTheBrighterWhereBothPassed) {
    SetMode(PersistenceMode::kInfinite);
    const qv::client::ScopeSettings both = TestScopeSettings(12, true);
    Show(Pair(200, 200), both);
    // CH1 twice at 160: its peak is 2, its one pass at 200 dim beside CH2's, whose peak is 1.
    Show(Pair(160, 60), both);
    Show(Pair(160, 90), both);
    const QImage image = Show(Pair(120, 100), both);
    EXPECT_EQ(image.pixel(At(200)), PersistenceColour(2, 1.0));
    EXPECT_EQ(image.pixel(At(60)), PersistenceColour(2, 1.0));
    EXPECT_EQ(image.pixel(At(90)), PersistenceColour(2, 1.0));
}

TEST_F(DisplayDock, ASettingChangeOrClearEmptiesThePicture) {
    SetMode(PersistenceMode::kInfinite);
    Show(Constant(kSquareHighCode), settings_);
    const QImage kept = Show(Constant(kSquareLowCode), settings_);
    ASSERT_EQ(kept.pixel(At(kSquareHighCode)), PersistenceColour(1, 1.0));
    const QPoint earlier = At(kSquareHighCode);
    qv::client::ScopeSettings other = settings_;
    other.timeIndex = 13;
    const QImage changed = Show(Constant(kSquareLowCode), other);
    EXPECT_NE(changed.pixel(earlier), PersistenceColour(1, 1.0));
    EXPECT_NE(changed.pixel(earlier), PersistenceColour(1, 0.5 * (1 + kLeastGrade)));

    Show(Constant(kSquareHighCode), other);
    ASSERT_FALSE(view_.persistence().map().Empty());
    panel_.findChild<QPushButton*>("clearPersistence")->click();
    EXPECT_TRUE(view_.persistence().map().Empty());
    const QImage cleared = view_.grab().toImage();
    EXPECT_NE(cleared.pixel(At(kSquareLowCode)), PersistenceColour(1, 1.0));
}

// A frame shown again (a window rebuilt in another language replays the
// last one) is counted once.
TEST_F(DisplayDock, TheSameFrameShownAgainCountsOnce) {
    SetMode(PersistenceMode::kInfinite);
    Show(Constant(kSquareHighCode), settings_);
    session_.Replay();
    const QPoint at = At(kSquareHighCode) - Layout().screen.topLeft();
    EXPECT_EQ(view_.persistence().map().Hits(0, at.x(), at.y()), 1.0f);
}

// The trace's pixels of a noisy sine: averaged over 16 frames it is a thin
// line again, where each frame alone is a thick band.
TEST_F(DisplayDock, AveragingThinsANoisySine) {
    unsigned seed = 7;
    const QRect screen = LayoutScreen(view_.rect(), nullptr).screen;
    const int raw = CountColour(Show(NoisySine(seed, 12), settings_), screen, TraceColour(1));
    SetMode(PersistenceMode::kOff, AcquisitionMode::kAverage, 16);
    QImage averaged;
    for (int k = 0; k < 16; ++k) averaged = Show(NoisySine(seed, 12), settings_);
    EXPECT_EQ(view_.frame()->averagedFrames, 16);
    EXPECT_LT(CountColour(averaged, screen, TraceColour(1)), raw * 2 / 3);
}

TEST_F(DisplayDock, TheEnvelopeIsABandUnderTheNewestTrace) {
    SetMode(PersistenceMode::kOff, AcquisitionMode::kEnvelope, 8);
    Show(Constant(kSquareHighCode), settings_);
    const QImage image = Show(Constant(kSquareLowCode), settings_);
    const QColor band = image.pixelColor(At(kSquareLowCode).x(), (At(kSquareHighCode).y() + At(kSquareLowCode).y()) / 2);
    EXPECT_NE(band, ScreenBackground());
    EXPECT_NE(band, TraceColour(1));
    // The band's colour is the channel's, dimmed: the same ordering of its components.
    EXPECT_GT(band.red(), band.blue());
    EXPECT_EQ(image.pixelColor(At(kSquareLowCode)), TraceColour(1));
}

TEST_F(DisplayDock, TheSetupSectionRoundTripsAndKeepsWhatIsMalformed) {
    DisplayOptions options;
    options.persistence = PersistenceOptions{PersistenceMode::kDecay, 2.5};
    options.averaging = AveragingOptions{AcquisitionMode::kEnvelope, 64};
    controller_.SetOptions(options);
    const QJsonObject section = controller_.SaveSetup();
    controller_.SetOptions(DisplayOptions{});
    controller_.LoadSetup(section);
    EXPECT_EQ(controller_.Options(), options);
    EXPECT_EQ(session_.processing().averaging, options.averaging);
    EXPECT_EQ(view_.persistence().options(), options.persistence);

    controller_.LoadSetup(QJsonObject{{"persistence", "sometimes"},
                                      {"decaySeconds", 99.0},
                                      {"acquisition", 3},
                                      {"frames", 1000},
                                      {"colour", "red"}});
    EXPECT_EQ(controller_.Options(), options);
    controller_.LoadSetup(QJsonObject{{"persistence", "infinite"}, {"frames", 4}});
    EXPECT_EQ(controller_.Options().persistence.mode, PersistenceMode::kInfinite);
    EXPECT_EQ(controller_.Options().persistence.decaySeconds, 2.5);
    EXPECT_EQ(controller_.Options().averaging, (AveragingOptions{AcquisitionMode::kEnvelope, 4}));
}

TEST(DisplaySettings, WhatIsSavedComesBackAndNonsenseKeepsTheDefault) {
    TestApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("qvscope.ini");
    DisplayOptions options;
    options.persistence = PersistenceOptions{PersistenceMode::kInfinite, 0.3};
    options.averaging = AveragingOptions{AcquisitionMode::kAverage, 128};
    {
        ViewerSettings settings(file);
        EXPECT_EQ(settings.Display(), DisplayOptions{});
        settings.SetDisplay(options);
    }
    EXPECT_EQ(ViewerSettings(file).Display(), options);
    {
        QSettings raw(file, QSettings::IniFormat);
        raw.setValue("persistence/mode", 7);
        raw.setValue("averaging/frames", 1);
    }
    const DisplayOptions read = ViewerSettings(file).Display();
    EXPECT_EQ(read.persistence.mode, PersistenceMode::kOff);
    EXPECT_EQ(read.averaging.frames, AveragingOptions{}.frames);
    EXPECT_EQ(read.persistence.decaySeconds, 0.3);
}

}  // namespace
}  // namespace qvscope
