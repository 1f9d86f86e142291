// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace qv::updater {
namespace {

// Tests the command line without starting the program: argument lists go to the parser, and the
// resulting kind, options or error text are compared. Parse serves the tests with fixed lists,
// while the table-driven ones build argv themselves in the same way. The help text is searched for
// the words it must contain, and the check of files named by options runs against a real temporary
// folder.
ParseOutcome Parse(std::initializer_list<const char*> arguments) {
    // The first entry stands for the program name, as in main. No null pointer ends the list, so
    // the parser has to go by the count.
    std::vector<const char*> argv = {"LyraAutoUpdate"};
    argv.insert(argv.end(), arguments);
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, NoArgumentsOpensTheWindowWithEverythingOff) {
    const ParseOutcome outcome = Parse({});
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run);
    const UpdaterOptions& o = outcome.options;
    // Joined into one check, so a single flag that defaults to on fails it.
    EXPECT_FALSE(o.cli || o.localFiles || o.batchMode || o.forceArm || o.forceFpga || o.echoLog);
    EXPECT_EQ(o.language, Language::English);
    // Unset is a state of its own, distinct from either answer, A or B.
    EXPECT_FALSE(o.deviceType.has_value());
    EXPECT_TRUE(o.firmwareDir.empty() && o.serviceUrl.empty() && o.probeUrl.empty());
    EXPECT_TRUE(o.caFile.empty() && o.screenshot.empty());
}

TEST(CommandLine, EveryFlagSetsItsOption) {
    const ParseOutcome outcome =
        Parse({"--cli", "--local", "--batch", "--force-arm", "--force-fpga", "--echo-log"});
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run);
    const UpdaterOptions& o = outcome.options;
    EXPECT_TRUE(o.cli && o.localFiles && o.batchMode && o.forceArm && o.forceFpga && o.echoLog);
}

// Each value option, given as two arguments and as one with '=': the same.
TEST(CommandLine, ValuesAsNextArgumentOrAfterEquals) {
    // The values are picked to be awkward: one holds a space, the addresses hold colons and
    // slashes, and "shot=1.png" holds an '='. The joined form must therefore split at the first
    // '=', giving "--screenshot" and "shot=1.png".
    const std::vector<std::pair<std::vector<const char*>, std::vector<const char*>>> forms = {
        {{"--lang", "zh"}, {"--lang=zh"}},
        {{"--device-type", "B"}, {"--device-type=B"}},
        {{"--firmware-dir", "fw dir"}, {"--firmware-dir=fw dir"}},
        {{"--service-url", "https://127.0.0.1:8443"}, {"--service-url=https://127.0.0.1:8443"}},
        {{"--probe-url", "http://127.0.0.1:8080"}, {"--probe-url=http://127.0.0.1:8080"}},
        {{"--ca-file", "ca.pem"}, {"--ca-file=ca.pem"}},
        {{"--screenshot", "shot=1.png"}, {"--screenshot=shot=1.png"}},
    };
    for (const auto& [split, joined] : forms) {
        SCOPED_TRACE(joined[0]);
        std::vector<const char*> argv = {"LyraAutoUpdate"};
        argv.insert(argv.end(), split.begin(), split.end());
        const ParseOutcome a = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        argv = {"LyraAutoUpdate", joined[0]};
        const ParseOutcome b = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(a.kind, ParseOutcome::Kind::Run) << a.error;
        ASSERT_EQ(b.kind, ParseOutcome::Kind::Run) << b.error;
        // All value fields are compared, not just the one under test, so a form that also changed
        // another field would show up. That a value reaches the right field is checked by
        // ValuesLandInTheirFields.
        EXPECT_EQ(a.options.language, b.options.language);
        EXPECT_EQ(a.options.deviceType, b.options.deviceType);
        EXPECT_EQ(a.options.firmwareDir, b.options.firmwareDir);
        EXPECT_EQ(a.options.serviceUrl, b.options.serviceUrl);
        EXPECT_EQ(a.options.probeUrl, b.options.probeUrl);
        EXPECT_EQ(a.options.caFile, b.options.caFile);
        EXPECT_EQ(a.options.screenshot, b.options.screenshot);
    }
}

// Mixes both forms in one command line and gives each option a different value, so two swapped
// fields cannot go unnoticed.
TEST(CommandLine, ValuesLandInTheirFields) {
    const ParseOutcome outcome =
        Parse({"--lang", "zh", "--device-type=A", "--firmware-dir", "/srv/fw", "--service-url=https://svc",
               "--probe-url", "http://svc", "--ca-file", "ca.pem", "--screenshot", "w.png"});
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.error;
    const UpdaterOptions& o = outcome.options;
    EXPECT_EQ(o.language, Language::Chinese);
    EXPECT_EQ(o.deviceType, DeviceTypeAnswer::DeviceA);
    EXPECT_EQ(o.firmwareDir, "/srv/fw");
    EXPECT_EQ(o.serviceUrl, "https://svc");
    EXPECT_EQ(o.probeUrl, "http://svc");
    EXPECT_EQ(o.caFile, "ca.pem");
    EXPECT_EQ(o.screenshot, "w.png");
    // Lower case is accepted for the device type, whereas the language is case-sensitive: "EN" is
    // a usage error below.
    EXPECT_EQ(Parse({"--device-type", "b"}).options.deviceType, DeviceTypeAnswer::DeviceB);
    // A repeated option is no error; the last value counts.
    EXPECT_EQ(Parse({"--lang", "zh", "--lang", "en"}).options.language, Language::English);
}

// Parsing stops at the first of these options, so the unknown option behind it raises no error.
// Flags before it do not matter either, and with "--version --help" the version wins.
TEST(CommandLine, HelpAndVersionWinOverEverythingAfterThem) {
    EXPECT_EQ(Parse({"--help"}).kind, ParseOutcome::Kind::Help);
    EXPECT_EQ(Parse({"--cli", "--help", "--no-such-option"}).kind, ParseOutcome::Kind::Help);
    EXPECT_EQ(Parse({"-h"}).kind, ParseOutcome::Kind::Help);
    EXPECT_EQ(Parse({"--cli", "--version", "--no-such-option"}).kind, ParseOutcome::Kind::Version);
    EXPECT_EQ(Parse({"--version", "--help"}).kind, ParseOutcome::Kind::Version);
}

TEST(CommandLine, UsageErrorsNameTheProblemOnOneLine) {
    // Pairs of arguments and a fragment the message must contain. An unknown option is named
    // without its "=1", and an empty value counts as a missing one in both forms. For addresses
    // the fragment stops after the option name, leaving the rest of the message free.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frobnicate=1"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--cli=yes"}, "option '--cli' takes no value"},
        {{"--lang"}, "option '--lang' needs a value"},
        {{"--lang="}, "option '--lang' needs a value"},
        {{"--firmware-dir", ""}, "option '--firmware-dir' needs a value"},
        {{"--lang", "fr"}, "bad value 'fr' for '--lang': expected en or zh"},
        {{"--lang=EN"}, "bad value 'EN' for '--lang': expected en or zh"},
        {{"--device-type", "C"}, "bad value 'C' for '--device-type': expected A or B"},
        {{"--device-type", "AB"}, "bad value 'AB' for '--device-type': expected A or B"},
        {{"--service-url", "ftp://svc"}, "bad value 'ftp://svc' for '--service-url'"},
        {{"--service-url", "https://"}, "bad value 'https://' for '--service-url'"},
        {{"--probe-url", "svc"}, "bad value 'svc' for '--probe-url'"},
        // Read by the URL parser that will fetch them, not by their prefix.
        {{"--service-url", "https://up date.example"}, "bad value 'https://up date.example' for '--service-url'"},
        {{"--probe-url", "http://:8080/x"}, "bad value 'http://:8080/x' for '--probe-url'"},
        {{"--probe-url", "http://host:99999"}, "bad value 'http://host:99999' for '--probe-url'"},
    };
    for (const auto& [arguments, expected] : cases) {
        std::vector<const char*> argv = {"LyraAutoUpdate"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const ParseOutcome outcome = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(expected);
        ASSERT_EQ(outcome.kind, ParseOutcome::Kind::UsageError);
        // A match at position 0 means the message starts with the program name.
        EXPECT_EQ(outcome.error.rfind("LyraAutoUpdate: ", 0), 0u) << outcome.error;
        EXPECT_NE(outcome.error.find(expected), std::string::npos) << outcome.error;
        // main adds the line break when it prints the error, so the text itself must hold none.
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos);
    }
}

// An option that needs a value takes the next argument whatever it looks like. Here "--cli"
// becomes the folder name and must not switch on headless mode as well.
TEST(CommandLine, AValueThatLooksLikeAnOptionIsStillTheValue) {
    const ParseOutcome outcome = Parse({"--firmware-dir", "--cli"});
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run);
    EXPECT_EQ(outcome.options.firmwareDir, "--cli");
    EXPECT_FALSE(outcome.options.cli);
}

TEST(HelpText, DocumentsEveryOptionExitStatusAndTheSimulator) {
    const std::string help = HelpText("update.example.net");
    for (const char* word :
         {"--cli", "--local", "--batch", "--force-arm", "--force-fpga", "--echo-log", "--lang en|zh",
          "--device-type A|B", "--firmware-dir DIR", "--service-url URL", "--probe-url URL", "--ca-file FILE", "--screenshot FILE",
          "--help", "https://update.example.net", "folder of the program", "SIGINT", "QV_USB_SIM", "  0 ", "  1 ",
          "  2 ", "  130 "}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // main prints the text with fputs, which adds no line break, so the text must bring its own.
    EXPECT_EQ(help.back(), '\n');
}

class OptionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes with all its contents.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("qv-option-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the test body reads it.
        std::ofstream(folder_ / "ca.pem") << "pem";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(OptionFiles, AnExistingFolderAndReadableCaFilePass) {
    UpdaterOptions options;
    // Fields left empty are not checked, so default options pass. An empty result means no error,
    // and main goes on to the run on that condition.
    EXPECT_EQ(CheckOptionFiles(options), "");
    options.firmwareDir = folder_.string();
    options.caFile = (folder_ / "ca.pem").string();
    EXPECT_EQ(CheckOptionFiles(options), "");
}

TEST_F(OptionFiles, AMissingFolderOrCaFileIsAUsageError) {
    UpdaterOptions options;
    options.firmwareDir = (folder_ / "missing").string();
    EXPECT_NE(CheckOptionFiles(options).find("is not a folder"), std::string::npos);
    options.firmwareDir = (folder_ / "ca.pem").string();  // a file, not a folder
    EXPECT_NE(CheckOptionFiles(options).find("is not a folder"), std::string::npos);
    // Cleared so that the bad folder cannot be what is reported; the error below must come from
    // the CA file.
    options.firmwareDir.clear();
    options.caFile = (folder_ / "missing.pem").string();
    const std::string error = CheckOptionFiles(options);
    EXPECT_EQ(error.rfind("LyraAutoUpdate: cannot read the CA file", 0), 0u) << error;
}

}  // namespace
}  // namespace qv::updater
