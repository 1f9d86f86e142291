// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The saved settings in an INI file of their own: what is saved comes back,
// and settings saved under the keys of earlier versions are read.
#include "viewer_settings.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include "test_application.h"

namespace qvscope {
namespace {

// Checks ViewerSettings by writing an INI file and reading it through another object, or by
// writing raw keys with QSettings and seeing what ViewerSettings makes of them. GoogleTest builds
// a new fixture for each test, so each gets its own temporary folder, removed with the fixture,
// and no saved value passes between tests. SetUp creates the application first, which the
// QMainWindow in the last test needs, and stops a test whose folder could not be made.
class ViewerSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(folder_.isValid());
    }
    QString File() const { return folder_.filePath("qvscope.ini"); }

    QTemporaryDir folder_;
};

TEST_F(ViewerSettingsFile, WhatIsSavedComesBack) {
    ProcessingOptions options;
    options.method = InterpolationMethod::kLinear;
    options.softwareTrigger = true;
    options.math = MathOperation::kMultiply;
    // Three separate flags, with the first off and the other two on, so a reader that kept just
    // one source would fail the comparison.
    options.fft.sources = {false, true, true};
    options.fft.window = FftWindow::kBlackmanHarris;
    options.fft.unit = FftLevelUnit::kVoltsRms;
    options.fft.averages = 16;
    options.fft.peaks = 5;
    options.fft.centreHz = 250e3;
    options.fft.spanHz = 20e3;
    {
        // The block destroys the writer before `again` opens the same path, so the values compared
        // below come from a second object.
        ViewerSettings settings(File());
        settings.SetLanguage("zh_CN");
        settings.SetInstrument(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:5025"), 0});
        settings.SetProcessing(options);
        settings.SetGenerator(GeneratorFields{2, 1000.0, 300.0, -50.0, 25.0});
    }
    ViewerSettings again(File());
    EXPECT_EQ(again.Language(), "zh_CN");
    const std::optional<InstrumentTarget> target = again.Instrument();
    // Stops the test here if either optional is empty, since the next line dereferences both.
    ASSERT_TRUE(target && target->tcp);
    EXPECT_EQ(target->tcp->text, "127.0.0.1:5025");
    const ProcessingOptions back = again.Processing();
    EXPECT_EQ(back.method, options.method);
    EXPECT_EQ(back.softwareTrigger, options.softwareTrigger);
    EXPECT_EQ(back.math, options.math);
    EXPECT_EQ(back.fft, options.fft);
    // The argument supplies values for fields that were not saved; all five were, so none of its
    // values should show.
    const GeneratorFields generator = again.Generator(GeneratorFields{});
    EXPECT_EQ(generator.wave, 2);
    EXPECT_DOUBLE_EQ(generator.frequency, 1000.0);
    EXPECT_DOUBLE_EQ(generator.amplitude, 300.0);
    EXPECT_DOUBLE_EQ(generator.offset, -50.0);
    EXPECT_DOUBLE_EQ(generator.duty, 25.0);
    // Replaces the network target with a USB slot. The earlier address must not come back, hence
    // the check below that `tcp` is empty.
    again.SetInstrument(InstrumentTarget{std::nullopt, 7});
    // Read by a new object while `again` is still alive, so the change has to be visible before
    // its writer is destroyed.
    const std::optional<InstrumentTarget> usb = ViewerSettings(File()).Instrument();
    ASSERT_TRUE(usb);
    EXPECT_FALSE(usb->tcp);
    EXPECT_EQ(usb->slot, 7);
}

// A user's settings from before keep working: the same keys, the same values.
TEST_F(ViewerSettingsFile, ReadsTheKeysEarlierVersionsSaved) {
    {
        // Written with plain QSettings so that the key names are fixed here, apart from whatever
        // ViewerSettings writes now. Leaving the block destroys the object, which flushes the keys
        // to the file.
        QSettings earlier(File(), QSettings::IniFormat);
        earlier.setValue("language", "en");
        earlier.setValue("instrument", "usb:3");
        earlier.setValue("processing/method", int(InterpolationMethod::kLinear));
        earlier.setValue("processing/softwareTrigger", true);
        earlier.setValue("processing/math", int(MathOperation::kDivide));
        // A single number where there are now three flags: 1 must read back as {true, false,
        // false}.
        earlier.setValue("processing/fft", 1);
        earlier.setValue("generator/frequency", 1234.0);
    }
    ViewerSettings settings(File());
    EXPECT_EQ(settings.Language(), "en");
    ASSERT_TRUE(settings.Instrument());
    EXPECT_EQ(settings.Instrument()->slot, 3);
    EXPECT_EQ(settings.Processing().method, InterpolationMethod::kLinear);
    EXPECT_TRUE(settings.Processing().softwareTrigger);
    EXPECT_EQ(settings.Processing().math, MathOperation::kDivide);
    const FftOptions fft = settings.Processing().fft;
    EXPECT_EQ(fft.sources, (std::array<bool, 3>{true, false, false}));  // the one channel the FFT showed
    // No window was written above, so the reader has to supply this one itself.
    EXPECT_EQ(fft.window, FftWindow::kHann);
    GeneratorFields defaults;
    defaults.amplitude = 500.0;
    const GeneratorFields generator = settings.Generator(defaults);
    EXPECT_DOUBLE_EQ(generator.frequency, 1234.0);
    EXPECT_DOUBLE_EQ(generator.amplitude, 500.0);  // never saved: the panel's own value stays
}

// History bounds edited by hand: out of range is brought within it, what is
// no count keeps the default.
TEST_F(ViewerSettingsFile, HistoryBoundsReadBackWithinRange) {
    // Each row gives the two raw values and the bounds expected from them. 500 frames and 64 << 20
    // = 67108864 bytes pass unchanged; ten times the most frames and 2^50 bytes both drop to their
    // maximum; 0 frames stays 0 while 10 bytes rises to the minimum; "-5" and "lots" both give the
    // default.
    const struct {
        QVariant frames, bytes;
        HistoryBounds read;
    } cases[] = {
        {qulonglong(500), qulonglong(64) << 20, {500, std::size_t{64} << 20}},
        {qulonglong(kMostHistoryFrames) * 10, qulonglong(1) << 50, {kMostHistoryFrames, kMostHistoryBytes}},
        {qulonglong(0), qulonglong(10), {0, kLeastHistoryBytes}},
        {"-5", "lots", {}},
    };
    for (const auto& c : cases) {
        {
            // Both keys are overwritten in each round, so no row inherits a value from the one
            // before.
            QSettings file(File(), QSettings::IniFormat);
            file.setValue("history/frames", c.frames);
            file.setValue("history/bytes", c.bytes);
        }
        EXPECT_EQ(ViewerSettings(File()).History(), c.read) << c.frames.toString().toStdString();
    }
}

TEST_F(ViewerSettingsFile, NothingSavedGivesTheDefaults) {
    ViewerSettings settings(File());
    EXPECT_EQ(settings.Language(), "system");
    EXPECT_FALSE(settings.Instrument());
    const ProcessingOptions defaults;
    EXPECT_EQ(settings.Processing().method, defaults.method);
    EXPECT_EQ(settings.Processing().fft, defaults.fft);
    QMainWindow window;
    settings.RestoreWindow(window);  // nothing to restore: no harm
    settings.SaveWindow(window);
    // Reads the raw key with a separate QSettings, which shows that SaveWindow stored a state even
    // though there was none to restore.
    EXPECT_FALSE(QSettings(File(), QSettings::IniFormat).value("windowState").toByteArray().isEmpty());
}

}  // namespace
}  // namespace qvscope
