// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "driver_help.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv::updater {
namespace {

struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
};

class RecordingShell final : public Shell {
public:
    // Records before it answers, so started lists attempts, including those reported as failed.
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override {
        started.push_back({program, arguments});
        return startSucceeds;
    }
    bool OpenDocument(const std::string& path) override {
        opened.push_back(path);
        return openSucceeds;
    }
    // A lookup of another name fails even with the switch on, so the code has to ask for pkexec
    // itself.
    bool HasProgram(const std::string& program) override { return program == "pkexec" && hasPkexec; }

    bool hasPkexec = true;
    bool startSucceeds = true;
    bool openSucceeds = true;
    std::vector<StartedProgram> started;
    std::vector<std::string> opened;
};

TEST(LinuxDfuDriver, StartsTheInstallerThroughPkexecWithItsAbsolutePath) {
    RecordingShell shell;
    const DriverInstallResult result = InstallLinuxDfuDriver(shell, "/opt/qv/bin");
    EXPECT_TRUE(result.started);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, "pkexec");
    EXPECT_EQ(shell.started[0].arguments, std::vector<std::string>{"/opt/qv/bin/Driver/linux/install-udev-rules.sh"});
    EXPECT_EQ(result.manualCommand, "sudo '/opt/qv/bin/Driver/linux/install-udev-rules.sh'");
}

TEST(LinuxDfuDriver, WithoutPkexecLeavesTheUserAManualCommand) {
    RecordingShell shell;
    shell.hasPkexec = false;
    const DriverInstallResult result = InstallLinuxDfuDriver(shell, "/opt/qv/bin");
    EXPECT_FALSE(result.started);
    // Without pkexec no start may even be attempted.
    EXPECT_TRUE(shell.started.empty());
    EXPECT_EQ(result.manualCommand, "sudo '/opt/qv/bin/Driver/linux/install-udev-rules.sh'");
}

TEST(LinuxDfuDriver, AFailedStartLeavesTheManualCommand) {
    RecordingShell shell;
    shell.startSucceeds = false;
    const DriverInstallResult result = InstallLinuxDfuDriver(shell, "/opt/qv/bin");
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.manualCommand, "sudo '/opt/qv/bin/Driver/linux/install-udev-rules.sh'");
}

TEST(LinuxDfuDriver, AwkwardFoldersStayOneArgumentAndOneQuotedWord) {
    RecordingShell shell;
    // The argument is passed on raw, while the manual command is shell text, where the quotes keep
    // $(rm -rf) literal. The '/' at the end of the folder must not be doubled.
    const DriverInstallResult result = InstallLinuxDfuDriver(shell, "/opt/o'neil/my tools;$(rm -rf)/");
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].arguments,
              std::vector<std::string>{"/opt/o'neil/my tools;$(rm -rf)/Driver/linux/install-udev-rules.sh"});
    EXPECT_EQ(result.manualCommand, "sudo '/opt/o'\\''neil/my tools;$(rm -rf)/Driver/linux/install-udev-rules.sh'");
}

TEST(LinuxDfuDriver, ARelativeFolderIsMadeAbsoluteForPkexec) {
    RecordingShell shell;
    InstallLinuxDfuDriver(shell, "build/app");
    ASSERT_EQ(shell.started.size(), 1u);
    // Built from the directory the test runs in, as that is what a relative folder refers to.
    const std::string expected =
        (std::filesystem::current_path() / "build/app/Driver/linux/install-udev-rules.sh").string();
    EXPECT_EQ(shell.started[0].arguments, std::vector<std::string>{expected});
}

TEST(QuotedForShell, SingleQuotesWithQuotesInsideClosedAndEscaped) {
    // Without the quotes an empty text would vanish from the command instead of being an empty
    // argument.
    EXPECT_EQ(QuotedForShell(""), "''");
    EXPECT_EQ(QuotedForShell("a b"), "'a b'");
    // Nothing can be escaped inside single quotes, so they are closed after it, an escaped quote
    // follows, and they open again for s.
    EXPECT_EQ(QuotedForShell("it's"), "'it'\\''s'");
    EXPECT_EQ(QuotedForShell("$HOME `x` \"y\" \\"), "'$HOME `x` \"y\" \\'");
}

TEST(RescueHelp, OpensTheTextInTheCurrentLanguage) {
    RecordingShell shell;
    EXPECT_TRUE(OpenRescueHelp(shell, "/opt/qv/bin", Language::Chinese));
    EXPECT_TRUE(OpenRescueHelp(shell, "/opt/qv/bin", Language::English));
    // The Chinese text has no suffix and the English one ends in _en; the order is that of the two
    // calls.
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"/opt/qv/bin/rescure.txt", "/opt/qv/bin/rescure_en.txt"}));
    // The help goes through OpenDocument, leaving the choice of viewer to the shell.
    EXPECT_TRUE(shell.started.empty());
}

TEST(RescueHelp, ReportsAViewerThatCouldNotBeStarted) {
    RecordingShell shell;
    shell.openSucceeds = false;
    EXPECT_FALSE(OpenRescueHelp(shell, "/opt/qv/bin", Language::English));
}

}  // namespace
}  // namespace qv::updater
