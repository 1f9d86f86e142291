// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Setups without an instrument: a window's setup saved and loaded into
// another brings back its processing, generator fields and dock layout; a
// broken file, or one of a later version, is refused with its reason and
// changes nothing; sections and keys this version does not know are
// ignored; and a scope section waits for the instrument.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

#include "generator_panel.h"
#include "main_window.h"
#include "setup_controller.h"
#include "setup_file.h"
#include "test_application.h"

namespace qvscope {
namespace {

class SetupFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseFreshSettings("qvscope_setup_settings");
        TestApplication();
    }
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder_;
};

ProcessingOptions Chosen() {
    ProcessingOptions options;
    options.method = InterpolationMethod::kLinear;
    options.softwareTrigger = false;
    options.math = MathOperation::kSubtract;
    return options;
}

bool Same(const ProcessingOptions& a, const ProcessingOptions& b) {
    return a.method == b.method && a.softwareTrigger == b.softwareTrigger && a.math == b.math;
}

TEST_F(SetupFile, AWindowsSetupComesBackInAnother) {
    const QString path = folder_.filePath("setup.json");
    {
        MainWindow saved;
        saved.SetProcessing(Chosen());
        saved.findChild<GeneratorPanel*>()->SetFields(GeneratorFields{2, 12500.0, 1.5, -0.25, 30.0});
        saved.findChild<QDockWidget*>("generatorDock")->setFloating(true);
        ASSERT_EQ(saved.SaveSetup(path), "");
    }
    MainWindow loaded;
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
    window.SetProcessing(Chosen());
    for (const auto& c : cases) {
        const QString refusal = window.LoadSetup(Write("broken.json", c.bytes));
        EXPECT_TRUE(refusal.contains(c.reason)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("broken.json")) << refusal.toStdString();
        EXPECT_TRUE(Same(window.processing(), Chosen())) << c.bytes;
    }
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
    ASSERT_EQ(window.LoadSetup(path), "");
    ProcessingOptions expected = Chosen();
    expected.math = MathOperation::kAdd;
    EXPECT_TRUE(Same(window.processing(), expected));
}

TEST_F(SetupFile, ScopeSectionRoundTripsAndWaitsForTheInstrument) {
    qv::client::ScopeSettings settings;
    settings.on = {true, true};
    settings.scale[1].voltsIndex = 7;
    settings.timeIndex = 20;
    const ParsedSetup parsed = ParseSetupFile(SetupFileBytes(QJsonObject{{"scope", ScopeSection(settings)}}));
    ASSERT_EQ(parsed.refusal, "");
    // JSON keeps no order of its members.
    SavedCodes read = SavedCodesOf(parsed.sections.value("scope").toObject());
    SavedCodes written = SetupCodes(settings);
    std::sort(read.begin(), read.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(read, written);

    MainWindow window;
    const QString path = Write("scope.json", SetupFileBytes(QJsonObject{{"scope", ScopeSection(settings)}}));
    ASSERT_EQ(window.LoadSetup(path), "");
    EXPECT_TRUE(window.findChild<SetupController*>()->applying());
}

}  // namespace
}  // namespace qvscope
