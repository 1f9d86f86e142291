// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Setups without an instrument: a window's setup saved and loaded into
// another brings back its processing, generator fields and dock layout; a
// broken file, or one of a later version, is refused with its reason and
// changes nothing; sections and keys this version does not know are
// ignored; an earlier file's FFT channel becomes the FFT's sources; a scope
// section waits for the instrument; and every section of a window comes
// back in another.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

#include "decode_controller.h"
#include "display_controller.h"
#include "fft_controller.h"
#include "generator_panel.h"
#include "history_controller.h"
#include "instrument_session.h"
#include "main_window.h"
#include "multimeter_controller.h"
#include "references_controller.h"
#include "statistics_controller.h"
#include "setup_controller.h"
#include "setup_file.h"
#include "test_application.h"

namespace qvscope {
namespace {

// Works on real files in a temporary folder that is made for each test and removed with its
// contents when the fixture is destroyed.
class SetupFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The settings are set apart before the application and any window exist, so that no
        // window here starts from choices stored outside these tests.
        UseFreshSettings("qvscope_setup_settings");
        TestApplication();
    }
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        // An ASSERT cannot stand here: it returns without a value, and this method returns the
        // path. A failed open is recorded and the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes are sure to be on disk once the QFile is destroyed at the return, so the
        // caller can load the path at once. Opening for writing only truncates, so a test may use
        // one name again and again.
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder_;
};

// Choices that differ from a default ProcessingOptions; the test of every section below depends on
// that difference.
ProcessingOptions Chosen() {
    ProcessingOptions options;
    options.method = InterpolationMethod::kLinear;
    options.softwareTrigger = false;
    options.math = MathOperation::kSubtract;
    return options;
}

// Compares these three members by name. A member added to ProcessingOptions goes unnoticed by the
// tests here until it is added to this line.
bool Same(const ProcessingOptions& a, const ProcessingOptions& b) {
    return a.method == b.method && a.softwareTrigger == b.softwareTrigger && a.math == b.math;
}

TEST_F(SetupFile, AWindowsSetupComesBackInAnother) {
    const QString path = folder_.filePath("setup.json");
    {
        // The saving window lives in a block of its own and is gone before the loading one is
        // made, so the file is what carries the setup across.
        MainWindow saved;
        saved.SetProcessing(Chosen());
        saved.findChild<GeneratorPanel*>()->SetFields(GeneratorFields{2, 12500.0, 1.5, -0.25, 30.0});
        saved.findChild<QDockWidget*>("generatorDock")->setFloating(true);
        // An empty string means success; otherwise the text is the reason, which the assertion
        // then prints.
        ASSERT_EQ(saved.SaveSetup(path), "");
    }
    MainWindow loaded;
    // Without this the last check would prove nothing: the dock has to be in its place before the
    // load for the file to be what floats it.
    ASSERT_FALSE(loaded.findChild<QDockWidget*>("generatorDock")->isFloating());
    ASSERT_EQ(loaded.LoadSetup(path), "");
    EXPECT_TRUE(Same(loaded.processing(), Chosen()));
    const GeneratorFields fields = loaded.findChild<GeneratorPanel*>()->Fields();
    EXPECT_EQ(fields.wave, 2);
    EXPECT_DOUBLE_EQ(fields.frequency, 12500.0);
    EXPECT_DOUBLE_EQ(fields.amplitude, 1.5);
    EXPECT_DOUBLE_EQ(fields.offset, -0.25);
    EXPECT_DOUBLE_EQ(fields.duty, 30.0);
    EXPECT_TRUE(loaded.findChild<QDockWidget*>("generatorDock")->isFloating());
}

TEST_F(SetupFile, ABrokenOrNewerFileIsRefusedWithItsReasonAndChangesNothing) {
    const struct {
        const char* bytes;
        const char* reason;
    } cases[] = {
        {"{\"format\": \"qvscope-setup\", \"version\": 1, ", "is not JSON"},
        {"[1, 2]", "not a qvscope setup"},
        {"{\"format\": \"other\", \"version\": 1}", "not a qvscope setup"},
        {"{\"format\": \"qvscope-setup\", \"version\": \"1\"}", "no setup version"},
        {"{\"format\": \"qvscope-setup\", \"version\": 2, \"processing\": {\"math\": \"add\"}}",
         "newer qvscope (setup version 2; this one reads up to 1)"},
    };
    MainWindow window;
    // The choices hold subtract, while the file of version 2 asks for add in a section that is
    // otherwise well formed. If a refused file were applied even in part, math would change and
    // the comparison below would fail.
    window.SetProcessing(Chosen());
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the name to look for in the refusal stays the
        // same.
        const QString refusal = window.LoadSetup(Write("broken.json", c.bytes));
        EXPECT_TRUE(refusal.contains(c.reason)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("broken.json")) << refusal.toStdString();
        EXPECT_TRUE(Same(window.processing(), Chosen())) << c.bytes;
    }
    // A file that cannot be opened gets a reason of its own, apart from those for bad contents.
    EXPECT_TRUE(window.LoadSetup(folder_.filePath("missing.json")).contains("Cannot read"));
}

TEST_F(SetupFile, UnknownSectionsAndKeysAreIgnoredAndMalformedValuesKeepTheCurrentOnes) {
    MainWindow window;
    window.SetProcessing(Chosen());
    const QString path = Write("partial.json", R"({"format": "qvscope-setup", "version": 1,
        "laser": {"power": 5},
        "processing": {"interpolation": "cubic", "softwareTrigger": "yes", "math": "add", "fftChannel": 7,
                       "colour": "red"},
        "multimeter": {"function": 12}})");
    // Neither the unknown section nor the wrongly typed values make this a refusal: the load
    // reports success.
    ASSERT_EQ(window.LoadSetup(path), "");
    // Keys are judged one by one. In the same section "cubic" is no known method and "yes" is no
    // boolean, so linear and false stay, while the valid "add" replaces subtract.
    ProcessingOptions expected = Chosen();
    expected.math = MathOperation::kAdd;
    EXPECT_TRUE(Same(window.processing(), expected));
}

TEST_F(SetupFile, AnEarlierFilesFftChannelBecomesTheFftsSources) {
    // Puts the given sections behind a valid header and returns the fft section as the parser
    // leaves it. A missing section comes back as an empty object.
    const auto fftOf = [](const char* sections) {
        return ParseSetupFile(QByteArray(R"({"format": "qvscope-setup", "version": 1, )") + sections + "}")
            .sections.value("fft")
            .toObject();
    };
    // One channel number turns into a switch for each source: 2 gives ch2 on, with ch1 and math
    // off.
    EXPECT_EQ(fftOf(R"("processing": {"fftChannel": 2})"),
              (QJsonObject{{"ch1", false}, {"ch2", true}, {"math", false}}));
    // Channel 0 switches all three sources off, and the window named in the fft section is kept
    // beside them.
    EXPECT_EQ(fftOf(R"("processing": {"fftChannel": 0}, "fft": {"window": "hann"})"),
              (QJsonObject{{"ch1", false}, {"ch2", false}, {"math", false}, {"window", "hann"}}));
    // The fft section's own sources have the last word; a channel out of range is no channel.
    EXPECT_EQ(fftOf(R"("processing": {"fftChannel": 1}, "fft": {"ch2": true})"), (QJsonObject{{"ch2", true}}));
    // With neither a valid channel nor an fft section nothing is made up, so a load would leave
    // the FFT's sources alone.
    EXPECT_EQ(fftOf(R"("processing": {"fftChannel": 7})"), QJsonObject{});

    MainWindow window;
    ASSERT_EQ(window.LoadSetup(Write("earlier.json", R"({"format": "qvscope-setup", "version": 1,
        "processing": {"interpolation": "sinc", "softwareTrigger": true, "math": "none", "fftChannel": 2}})")), "");
    // The same conversion seen from the window's end: channel 2 of the file is index 1 of the
    // sources.
    const FftOptions fft = window.findChild<FftController*>()->Options();
    EXPECT_FALSE(fft.sources[0]);
    EXPECT_TRUE(fft.sources[1]);
}

// Each part changed from its first-run choice, saved, and loaded into a
// window that holds other choices: every section comes back as it was.
TEST_F(SetupFile, EverySectionOfAWindowComesBackInAnother) {
    // Reads a saved file through the parser that loading uses, so the comparisons below are
    // between sections and not between the bytes of two files.
    const auto sectionsOf = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ParseSetupFile(file.readAll()).sections;
    };
    const QString defaults = folder_.filePath("defaults.json");
    const QString chosen = folder_.filePath("chosen.json");
    {
        MainWindow first;
        first.SetProcessing(ProcessingOptions{});
        ASSERT_EQ(first.SaveSetup(defaults), "");
    }
    {
        MainWindow saved;
        auto* session = saved.findChild<InstrumentSession*>();
        // The session is told of a connection and handed a frame directly; no instrument is
        // opened. The settings in that frame give the saved file a scope section.
        session->ShowLink(LinkStatus{LinkState::kConnected, {}});
        auto frame = std::make_shared<ShownFrame>();
        frame->settings.on = {true, true};
        frame->settings.timeIndex = 20;
        frame->settings.scale[1].voltsIndex = 7;
        // A flat CH1 trace of 100 samples 10 us apart, from -0.5 ms to +0.49 ms. It has to be
        // shown before Take(0) below, so that there is a picture to take a reference from.
        frame->traces.push_back(ShownTrace{1, std::vector<float>(100, 1.5f), -5e-4, 1e-5, frame->settings.scale[0], {}});
        session->Show(frame);
        saved.SetProcessing(Chosen());
        saved.findChild<GeneratorPanel*>()->SetFields(GeneratorFields{2, 12500.0, 1.5, -0.25, 30.0});
        saved.findChild<QDockWidget*>("generatorDock")->setFloating(true);
        // The remaining choices go in through the controllers' own LoadSetup, with no need to work
        // their widgets.
        saved.findChild<MultimeterController*>()->LoadSetup(QJsonObject{{"function", "dcv"}});
        saved.findChild<HistoryController*>()->LoadSetup(QJsonObject{{"frames", 50}, {"bytes", 8 << 20}});
        saved.findChild<FftController*>()->LoadSetup(
            QJsonObject{{"ch1", false}, {"ch2", true}, {"window", "flat-top"}, {"averages", 8}});
        saved.findChild<StatisticsController*>()->LoadSetup(QJsonObject{{"chosen", QJsonArray{"CH2:period"}}});
        saved.findChild<ReferencesController*>()->Take(0);
        saved.findChild<DisplayController*>()->LoadSetup(
            QJsonObject{{"persistence", "infinite"}, {"acquisition", "average"}, {"frames", 16}});
        saved.findChild<DecodeController*>()->LoadSetup(QJsonObject{{"data_channel", 2}, {"uart", QJsonObject{{"baud", 9600}}}});
        ASSERT_EQ(saved.SaveSetup(chosen), "");
    }
    const QJsonObject first = sectionsOf(defaults);
    const QJsonObject expected = sectionsOf(chosen);
    const QStringList parts{"processing", "generator", "multimeter", "history", "fft",
                            "statistics", "references", "display", "decode"};
    // The scope section must be in the file but is left out of the parts: without an instrument
    // its codes are not applied, so what a window saves again says nothing about them.
    ASSERT_TRUE(expected.contains("scope"));
    for (const QString& part : parts) {
        ASSERT_TRUE(expected.contains(part)) << part.toStdString();
        // A section equal to the first run's would pass the comparison below even if loading
        // ignored it, so each part has to differ first. A section added to the setup belongs in
        // the list of parts, with a change made to it above.
        EXPECT_NE(expected.value(part), first.value(part)) << part.toStdString() << " is as on the first run";
    }

    MainWindow loaded;
    // The defaults go in first, so that the window holds other choices than the chosen ones
    // whatever it started with.
    ASSERT_EQ(loaded.LoadSetup(defaults), "");
    ASSERT_FALSE(loaded.findChild<QDockWidget*>("generatorDock")->isFloating());
    ASSERT_EQ(loaded.LoadSetup(chosen), "");
    const QString again = folder_.filePath("again.json");
    // Saving the loaded window again turns its state back into sections, which compares all the
    // parts without asking each controller for its fields.
    ASSERT_EQ(loaded.SaveSetup(again), "");
    const QJsonObject back = sectionsOf(again);
    for (const QString& part : parts) EXPECT_EQ(back.value(part), expected.value(part)) << part.toStdString();
    // The dock layout is not among the parts, so it is checked on the dock itself.
    EXPECT_TRUE(loaded.findChild<QDockWidget*>("generatorDock")->isFloating());
    // No instrument here: the scope's codes wait for one.
    EXPECT_TRUE(loaded.findChild<SetupController*>()->applying());
}

TEST_F(SetupFile, ScopeSectionRoundTripsAndWaitsForTheInstrument) {
    qv::client::ScopeSettings settings;
    settings.on = {true, true};
    settings.scale[1].voltsIndex = 7;
    settings.timeIndex = 20;
    // To bytes and back in memory, which tests the format apart from files and windows.
    const ParsedSetup parsed = ParseSetupFile(SetupFileBytes(QJsonObject{{"scope", ScopeSection(settings)}}));
    ASSERT_EQ(parsed.refusal, "");
    // JSON keeps no order of its members.
    SavedCodes read = SavedCodesOf(parsed.sections.value("scope").toObject());
    SavedCodes written = SetupCodes(settings);
    // Both lists are sorted, so order is ignored, yet a code that is lost, repeated or altered
    // still makes them differ.
    std::sort(read.begin(), read.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(read, written);

    MainWindow window;
    const QString path = Write("scope.json", SetupFileBytes(QJsonObject{{"scope", ScopeSection(settings)}}));
    // The load succeeds although nothing can take the codes yet; the controller goes on applying,
    // which is how a pending scope section shows.
    ASSERT_EQ(window.LoadSetup(path), "");
    EXPECT_TRUE(window.findChild<SetupController*>()->applying());
}

}  // namespace
}  // namespace qvscope
