// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The references R1-R4 in the whole window, fed frames by hand: taken from
// a channel they stay as the signal changes, are drawn under the live
// traces in their own colour, come back in the next run, travel to and from
// sigrok session files and in the setup file's section.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <memory>

#include "instrument_session.h"
#include "language.h"
#include "main_window.h"
#include "overview_strip.h"
#include "qv/client/sigrok_session.h"
#include "qv/testing/sigrok_cli.h"
#include "references_controller.h"
#include "references_panel.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "test_application.h"
#include "trace_colours.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kSamples = 1000;

// 1 ms/div with the trigger in the middle, CH1 and CH2 at 1 V/div with 0 V
// in the middle: each channel a constant level.
std::shared_ptr<ShownFrame> LevelFrame(float ch1, float ch2) {
    auto frame = std::make_shared<ShownFrame>();
    frame->settings.on = {true, true};
    frame->settings.timeIndex = 16;
    frame->settings.triggerFraction = 0.5;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
    frame->settings.scale[1] = qv::client::ChannelScale{6, 128, 0};
    for (int channel : {1, 2}) {
        frame->traces.push_back(ShownTrace{channel, std::vector<float>(kSamples, channel == 1 ? ch1 : ch2), -5e-3, 1e-5,
                                           frame->settings.scale[channel - 1], {}});
    }
    return frame;
}

// Whether `colour` is painted on the screen's row `y`, somewhere across its middle half.
bool PaintedOnRow(const QImage& image, const ScreenLayout& layout, double y, const QColor& colour) {
    for (int x = layout.screen.left() + layout.screen.width() / 4; x < layout.screen.right() - layout.screen.width() / 4;
         ++x) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (image.pixelColor(x, static_cast<int>(y) + dy) == colour) return true;
        }
    }
    return false;
}

double RowOfVolts(const ScreenLayout& layout, const qv::client::plot::TraceScale& scale, double volts) {
    return layout.screen.top() + layout.mapping.YOfCode(scale.CodeOfVolts(volts));
}

class References : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = UseFreshSettings("qvscope_references_settings");
        TestApplication();
    }
    // Each case starts from empty slots and the first run's choices, which
    // the settings would otherwise carry from the case before.
    References() {
        NewWindow();
        const ReferenceOptions defaults;
        for (int slot = 0; slot < kReferenceCount; ++slot) {
            Controller()->Clear(slot);
            Controller()->SetShown(slot, defaults.shown[slot]);
            Controller()->SetSource(slot, defaults.source[slot]);
        }
    }

    // A window as the next run builds it, with the same saved settings.
    void NewWindow() {
        window_.reset();
        window_ = std::make_unique<MainWindow>();
        session_ = window_->findChild<InstrumentSession*>();
    }
    ReferencesController* Controller() const { return window_->findChild<ReferencesController*>(); }
    ReferencesPanel* Panel() const { return window_->findChild<ReferencesPanel*>(); }
    QString Note() const { return window_->statusBar()->currentMessage(); }
    // In the folder of the suite's settings.
    static std::string File(const char* name) {
        return (folder_ / name).string();
    }

    static inline std::filesystem::path folder_;
    std::unique_ptr<MainWindow> window_;
    InstrumentSession* session_ = nullptr;
};

TEST_F(References, TakenFromCh1ItStaysAsTheSignalChangesAndIsDrawnInItsColour) {
    session_->ShowLink(LinkStatus{LinkState::kConnected, {}});  // no veil over a stale picture
    session_->Show(LevelFrame(2.0f, 0.0f));
    Panel()->takeButton(0)->click();
    session_->Show(LevelFrame(-1.0f, 0.0f));

    const ReferenceTraces& references = Controller()->references();
    ASSERT_TRUE(references.traces[0]);
    EXPECT_EQ(references.traces[0]->source, "CH1");
    EXPECT_EQ(references.traces[0]->values, std::vector<float>(kSamples, 2.0f));
    EXPECT_EQ(Panel()->description(0)->text(), "CH1 1.000 V/div, 1000 points");
    EXPECT_EQ(Panel()->description(1)->text(), "empty");
    ASSERT_TRUE(window_->scopeView()->display().references);
    EXPECT_TRUE(window_->scopeView()->display().references->Shown(0));

    window_->resize(1366, 768);
    window_->show();
    ProcessEventsUntil([] { return false; }, 50ms);
    ScopeView* view = window_->scopeView();
    const QImage picture = view->grab().toImage();
    const ScreenLayout layout = LayoutScreen(view->rect(), window_->lastFrame().get());
    const qv::client::plot::TraceScale scale = references.traces[0]->scale;
    EXPECT_TRUE(PaintedOnRow(picture, layout, RowOfVolts(layout, scale, 2.0), ReferenceColour(0)));
    EXPECT_TRUE(PaintedOnRow(picture, layout, RowOfVolts(layout, scale, -1.0), TraceColour(1)));
    EXPECT_FALSE(PaintedOnRow(picture, layout, RowOfVolts(layout, scale, -1.0), ReferenceColour(0)));

    Panel()->shownBox(0)->click();  // off: kept, not drawn
    EXPECT_FALSE(Controller()->references().options.shown[0]);
    EXPECT_TRUE(Controller()->references().traces[0]);
    EXPECT_FALSE(PaintedOnRow(view->grab().toImage(), layout, RowOfVolts(layout, scale, 2.0), ReferenceColour(0)));

    Panel()->clearButton(0)->click();
    EXPECT_FALSE(Controller()->references().traces[0]);
    EXPECT_EQ(Panel()->description(0)->text(), "empty");
}

TEST_F(References, AMissingTraceIsNotedAndTheSlotKept) {
    auto frame = LevelFrame(1.0f, 0.0f);
    frame->traces.resize(1);
    session_->Show(frame);
    Panel()->sourceBox(1)->setCurrentIndex(Panel()->sourceBox(1)->findData(kMathTrace));
    emit Panel()->sourceBox(1)->activated(Panel()->sourceBox(1)->currentIndex());
    EXPECT_EQ(Controller()->references().options.source[1], kMathTrace);
    Panel()->takeButton(1)->click();
    EXPECT_FALSE(Controller()->references().traces[1]);
    EXPECT_EQ(Note(), "R2: the frame shown has no M trace");
}

// The painter draws a reference under the live traces, where the two meet.
TEST_F(References, PainterDrawsReferencesUnderTheLiveTracesAndNotInXy) {
    ScopeView view;
    view.resize(800, 600);
    auto frame = LevelFrame(1.0f, 3.0f);
    view.ShowFrame(frame);
    auto references = std::make_shared<ReferenceTraces>();
    references->traces[0] = ReferenceOf(*frame, 1);    // where CH1 is
    references->traces[3] = ReferenceOf(*LevelFrame(-2.0f, 0), 1);
    DisplayState display = view.display();
    display.references = references;
    view.SetDisplay(display);
    const ScreenLayout layout = LayoutScreen(view.rect(), frame.get());
    const qv::client::plot::TraceScale scale = frame->traces[0].PlotScale();
    const QImage picture = view.grab().toImage();
    EXPECT_TRUE(PaintedOnRow(picture, layout, RowOfVolts(layout, scale, 1.0), TraceColour(1)));
    EXPECT_FALSE(PaintedOnRow(picture, layout, RowOfVolts(layout, scale, 1.0), ReferenceColour(0)));
    EXPECT_TRUE(PaintedOnRow(picture, layout, RowOfVolts(layout, scale, -2.0), ReferenceColour(3)));
    EXPECT_EQ(ReferenceLabel(3, *references->traces[3]), "R4 1.00 V/div");

    auto xy = LevelFrame(1.0f, 3.0f);
    xy->view = ScreenView::kXy;
    view.ShowFrame(xy);
    EXPECT_FALSE(PaintedOnRow(view.grab().toImage(), layout, RowOfVolts(layout, scale, -2.0), ReferenceColour(3)));
}

// A rising CH1 ramp, 1000 points across the screen, and the same frame with no traces.
std::shared_ptr<ShownFrame> RampFrame() {
    auto frame = LevelFrame(0.0f, 0.0f);
    frame->traces.resize(1);
    for (std::size_t i = 0; i < kSamples; ++i) frame->traces[0].volts[i] = -3.5f + 7.0f * i / kSamples;
    return frame;
}

// The ramp, the same frame with no traces of its own, and the ramp's CH1
// as the reference in `slot`: what a reference draws is then all there is.
struct RampAsReference {
    explicit RampAsReference(int slot) : empty(std::make_shared<ShownFrame>(*ramp)) {
        empty->traces.clear();
        references->traces[slot] = ReferenceOf(*ramp, 1);
    }
    std::shared_ptr<ShownFrame> ramp = RampFrame();
    std::shared_ptr<ShownFrame> empty;
    std::shared_ptr<ReferenceTraces> references = std::make_shared<ReferenceTraces>();
};

// The pixels of the picture in `colour`, within `area` (all of it when empty).
std::vector<QPoint> PixelsIn(const QImage& image, const QColor& colour, QRect area = {}) {
    if (area.isEmpty()) area = image.rect();
    std::vector<QPoint> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) pixels.emplace_back(x, y);
        }
    }
    return pixels;
}

// Zoomed across and up, a reference taken of CH1 covers the very pixels
// CH1 itself did: same place, same width, same stretch.
TEST_F(References, AReferenceIsZoomedAsTheLiveTracesAre) {
    const RampAsReference given(0);
    const auto& [ramp, empty, references] = given;
    const ViewWindow zoom{0.3, 0.25, 64.0, 192.0};  // x4 across, x2 up

    ScopeView live;
    live.resize(800, 600);
    live.ShowFrame(ramp);
    live.SetZoom(zoom);
    // The screen above its labels, which name the two apart, and off the markers in the margins.
    const QRect traces = LayoutScreen(live.rect(), ramp.get(), zoom).screen.adjusted(0, 0, 0, -24);
    const std::vector<QPoint> traced = PixelsIn(live.grab().toImage(), TraceColour(1), traces);

    ScopeView referenced;
    referenced.resize(800, 600);
    referenced.ShowFrame(empty);
    DisplayState display = referenced.display();
    display.references = references;
    referenced.SetDisplay(display);
    referenced.SetZoom(zoom);
    ASSERT_EQ(referenced.display().zoom, zoom);
    const std::vector<QPoint> drawn = PixelsIn(referenced.grab().toImage(), ReferenceColour(0), traces);

    EXPECT_GT(traced.size(), 400u);
    EXPECT_EQ(drawn, traced);
    // Its label counts the divisions of the screen, as CH1's does.
    EXPECT_EQ(ReferenceLabel(0, *references->traces[0]), "R1 1.00 V/div");
    EXPECT_EQ(ReferenceLabel(0, *references->traces[0], zoom), "R1 502 mV/div");
}

TEST_F(References, TheOverviewStripDrawsTheReferencesSwitchedOn) {
    const RampAsReference given(1);
    const auto& [ramp, empty, references] = given;
    OverviewStrip strip;
    strip.resize(800, OverviewStrip::kHeight);
    strip.Show(empty, ZoomedAcross(ViewWindow{}, 4.0, 0.5));
    EXPECT_TRUE(PixelsIn(strip.grab().toImage(), ReferenceColour(1)).empty());
    strip.ShowReferences(references);
    EXPECT_GT(PixelsIn(strip.grab().toImage(), ReferenceColour(1)).size(), 100u);
    references->options.shown[1] = false;
    strip.ShowReferences(references);
    EXPECT_TRUE(PixelsIn(strip.grab().toImage(), ReferenceColour(1)).empty());
}

TEST_F(References, TheNextRunAndALanguageChangeKeepThem) {
    session_->Show(LevelFrame(2.0f, -0.5f));
    Panel()->sourceBox(2)->setCurrentIndex(Panel()->sourceBox(2)->findData(2));
    emit Panel()->sourceBox(2)->activated(Panel()->sourceBox(2)->currentIndex());
    Panel()->takeButton(2)->click();
    Panel()->takeButton(0)->click();
    Panel()->shownBox(0)->click();
    const ReferenceTraces before = Controller()->references();
    ASSERT_TRUE(before.traces[2]);
    EXPECT_EQ(before.traces[2]->source, "CH2");

    const QPointer<ReferencesController> built = Controller();
    InstallTranslation(TestApplication(), "zh_CN");
    ProcessEventsUntil([&] { return built.isNull(); }, 2s);
    ASSERT_TRUE(built.isNull());  // the controller built again takes the slots over from the screen
    EXPECT_EQ(Controller()->references(), before);
    InstallTranslation(TestApplication(), "en");
    ProcessEventsUntil([] { return false; }, 50ms);

    window_->close();
    NewWindow();
    EXPECT_EQ(Controller()->references(), before);
    EXPECT_FALSE(Panel()->shownBox(0)->isChecked());
    EXPECT_EQ(Panel()->sourceBox(2)->currentData().toInt(), 2);
    for (int slot : {1, 2, 3}) Panel()->clearButton(slot)->click();
    Panel()->clearButton(0)->click();
    NewWindow();
    EXPECT_FALSE(Controller()->references().traces[0]);
    EXPECT_FALSE(Controller()->references().traces[2]);
}

// A past frame shown from the history is what Take and the .sr save take,
// not the live frame behind it.
TEST_F(References, TakeAndSaveUseTheFrameOnTheScreen) {
    const std::shared_ptr<const ShownFrame> past = LevelFrame(2.0f, -0.5f);
    session_->Show(past);
    session_->Show(LevelFrame(1.0f, 0.25f));
    session_->ShowPast(past);
    Controller()->Take(0);
    ASSERT_TRUE(Controller()->references().traces[0]);
    EXPECT_EQ(Controller()->references().traces[0]->values, std::vector<float>(kSamples, 2.0f));
    const std::string path = File("past.sr");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Controller()->SaveFrameSession(QString::fromStdString(path));
    const qv::client::SigrokSession session = qv::client::ReadSigrokSessionFile(path);
    ASSERT_GE(session.analog.size(), 2u);
    EXPECT_EQ(session.analog[0].values, std::vector<float>(kSamples, 2.0f));
    EXPECT_EQ(session.analog[1].values, std::vector<float>(kSamples, -0.5f));
}

TEST_F(References, FrameSavedAsSigrokSessionLoadsBackIntoTheFreeSlots) {
    session_->Show(LevelFrame(2.0f, -0.5f));
    Panel()->takeButton(0)->click();
    session_->Show(LevelFrame(1.0f, 0.25f));
    std::filesystem::create_directories(std::filesystem::path(File("frame.sr")).parent_path());
    const std::string path = File("frame.sr");
    Controller()->SaveFrameSession(QString::fromStdString(path));

    const qv::client::SigrokSession session = qv::client::ReadSigrokSessionFile(path);
    ASSERT_EQ(session.analog.size(), 3u);
    EXPECT_EQ(session.analog[0].name, "CH1");
    EXPECT_EQ(session.analog[1].name, "CH2");
    EXPECT_EQ(session.analog[2].name, "R1");
    EXPECT_EQ(session.analog[1].values, std::vector<float>(kSamples, 0.25f));
    EXPECT_EQ(session.analog[2].values, std::vector<float>(kSamples, 2.0f));
    EXPECT_EQ(session.sampleRate, 100'000u);

    if (const std::optional<std::string> sigrokCli = qv::test::SigrokCliProgram()) {
        std::string error;
        const std::optional<qv::test::SigrokCliTable> table = qv::test::ReadWithSigrokCli(*sigrokCli, path, error);
        ASSERT_TRUE(table) << error;
        EXPECT_EQ(table->channels, (std::vector<std::string>{"CH1", "CH2", "R1"}));
        EXPECT_EQ(table->columns[0], std::vector<double>(kSamples, 1.0));
        EXPECT_EQ(table->columns[1], std::vector<double>(kSamples, 0.25));
        EXPECT_EQ(table->columns[2], std::vector<double>(kSamples, 2.0));
    }

    EXPECT_EQ(Controller()->LoadReferences(QString::fromStdString(path)), 3);
    const ReferenceTraces& references = Controller()->references();
    EXPECT_EQ(references.traces[0]->source, "CH1");  // R1 was taken: kept
    EXPECT_EQ(references.traces[0]->values, std::vector<float>(kSamples, 2.0f));
    EXPECT_EQ(references.traces[1]->source, "CH1");
    EXPECT_EQ(references.traces[1]->values, std::vector<float>(kSamples, 1.0f));
    EXPECT_EQ(references.traces[2]->source, "CH2");
    EXPECT_EQ(references.traces[3]->source, "R1");
    EXPECT_EQ(references.traces[3]->perDivision, 1.0);
    EXPECT_EQ(references.traces[3]->firstTime, -5e-3);
    EXPECT_EQ(Note(), "Loaded 3 references from " + QString::fromStdString(path));
    EXPECT_EQ(Controller()->LoadReferences(QString::fromStdString(path)), 0);
    EXPECT_EQ(Note(), "0 of 3 channels loaded: no free slot for the rest");

    std::ofstream(File("broken.sr")) << "not a zip";
    EXPECT_THROW(Controller()->LoadReferences(QString::fromStdString(File("broken.sr"))), qv::client::SigrokSessionError);
    for (int slot = 0; slot < kReferenceCount; ++slot) Controller()->Clear(slot);
}

// A long capture from a file: kept within a frame's points, its spike
// still there; the slots it leaves keep their files untouched, and the
// screen shares the slots' traces rather than copying them.
TEST_F(References, ALongCaptureIsKeptWithinAFramesPointsAndOnlyItsSlotFileWritten) {
    session_->Show(LevelFrame(2.0f, -0.5f));
    Controller()->Take(0);
    const std::string r1File = (ViewerSettings().ReferenceFolder() + "/R1.sr").toStdString();
    ASSERT_TRUE(std::filesystem::exists(r1File));
    std::ofstream(r1File, std::ios::binary) << "left as it was";

    constexpr std::size_t kLong = 1'000'000;
    qv::client::SigrokSession capture;
    capture.sampleRate = 1'000'000;
    capture.analog = {{"A0", std::vector<float>(kLong, 0.5f)}};
    capture.analog[0].values[654'321] = 3.0f;
    const std::string path = File("long.sr");
    qv::client::WriteSigrokSessionFile(capture, path);
    EXPECT_EQ(Controller()->LoadReferences(QString::fromStdString(path)), 1);

    const ReferenceTraces& references = Controller()->references();
    ASSERT_TRUE(references.traces[1]);
    const std::vector<float>& kept = references.traces[1]->values;
    EXPECT_LE(kept.size(), kMostReferencePoints);
    EXPECT_GT(kept.size(), kMostReferencePoints / 2);
    EXPECT_EQ(*std::max_element(kept.begin(), kept.end()), 3.0f);
    EXPECT_EQ(Note(), QString("A0: %1 points kept as %2 (lowest and highest of each run)").arg(kLong).arg(kept.size()));
    std::ifstream r1(r1File, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(r1), {}), "left as it was");

    Controller()->SetShown(0, false);
    const ReferenceTraces& published = *window_->scopeView()->display().references;
    EXPECT_EQ(published.traces[1].get(), references.traces[1].get());
    for (int slot = 0; slot < kReferenceCount; ++slot) Controller()->Clear(slot);
}

TEST_F(References, SetupSectionRoundTripsAndKeepsWhatIsMissing) {
    session_->Show(LevelFrame(2.0f, -0.5f));
    Controller()->Take(0);
    Controller()->SetSource(3, kMathTrace);
    Controller()->SetShown(1, false);
    const ReferenceTraces saved = Controller()->references();
    const QJsonObject section = Controller()->SaveSetup();
    for (int slot = 0; slot < kReferenceCount; ++slot) Controller()->Clear(slot);
    Controller()->SetSource(3, 1);
    Controller()->SetShown(1, true);

    Controller()->LoadSetup(section);
    EXPECT_EQ(Controller()->references(), saved);

    // Unknown keys, a malformed trace and a missing array change nothing.
    QJsonObject odd = section;
    odd.remove("shown");
    odd.insert("colour", "green");
    QJsonArray traces = odd.value("traces").toArray();
    QJsonObject broken = traces[0].toObject();
    broken.insert("values", "%%%");
    traces[0] = broken;
    odd.insert("traces", traces);
    QJsonArray sources = odd.value("source").toArray();
    sources[3] = 7;
    odd.insert("source", sources);
    Controller()->LoadSetup(odd);
    EXPECT_EQ(Controller()->references(), saved);
    for (int slot = 0; slot < kReferenceCount; ++slot) Controller()->Clear(slot);
}

}  // namespace
}  // namespace qvscope
