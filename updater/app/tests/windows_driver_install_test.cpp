// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "windows_driver_install.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::updater::windows {
namespace {

using Action = WindowsDriverInstall::Action;

// Checks the plan computed from the program folder, the 64-bit flag, whether the user confirmed,
// and the system chosen. The tests compare only the returned action and strings; they start no
// installer. A cancel outranks the choice, a choice out of range asks for a system, and otherwise
// the plan carries the installer's path and its parameters.
TEST(WindowsDriverInstall, Win10On64BitStartsDpinst64OnTheWin81X64Package) {
    const WindowsDriverInstall plan = PlanWindowsDriverInstall("C:\\QV", true, true, kWin10);
    EXPECT_EQ(plan.action, Action::StartInstaller);
    EXPECT_EQ(plan.installer, "C:\\QV\\dpinst64.exe");
    EXPECT_EQ(plan.parameters, "/F /EL /PATH \"C:\\QV\\Driver\\Win8.1\\x64\"");
}

TEST(WindowsDriverInstall, FolderAndInstallerForEachSystemAndWidth) {
    struct Case {
        int choice;
        bool is64;
        const char* installer;
        const char* folder;
    };
    // The installer depends on the width alone, the folder on both system and width. kWin10 and
    // the bare 3 both lead to the Win8.1 folder.
    const Case cases[] = {
        {kWin7, false, "C:\\QV\\dpinst.exe", "C:\\QV\\Driver\\Win7\\x86"},
        {kWin7, true, "C:\\QV\\dpinst64.exe", "C:\\QV\\Driver\\Win7\\x64"},
        {kWin8, false, "C:\\QV\\dpinst.exe", "C:\\QV\\Driver\\Win8\\x86"},
        {kWin8, true, "C:\\QV\\dpinst64.exe", "C:\\QV\\Driver\\Win8\\x64"},
        {kWin10, false, "C:\\QV\\dpinst.exe", "C:\\QV\\Driver\\Win8.1\\x86"},
        {3, true, "C:\\QV\\dpinst64.exe", "C:\\QV\\Driver\\Win8.1\\x64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The two helpers are checked apart from the plan, so a failure shows whether a path or
        // the assembled command is wrong.
        EXPECT_EQ(DriverInstallerPath("C:\\QV", c.is64), c.installer);
        EXPECT_EQ(DriverFolder("C:\\QV", c.choice, c.is64), c.folder);
        const WindowsDriverInstall plan = PlanWindowsDriverInstall("C:\\QV", c.is64, true, c.choice);
        EXPECT_EQ(plan.action, Action::StartInstaller);
        EXPECT_EQ(plan.installer, c.installer);
        EXPECT_EQ(plan.parameters, std::string("/F /EL /PATH \"") + c.folder + "\"");
    }
}

TEST(WindowsDriverInstall, ChoicesOutsideZeroToThreeAskForASystem) {
    // 4 is the first value past the valid range. The user has confirmed in each case, so
    // AskForSystem comes from the choice alone.
    for (int choice : {kNoSystemChosen, -7, 4, 1000}) {
        SCOPED_TRACE(choice);
        EXPECT_FALSE(IsSystemChoiceValid(choice));
        const WindowsDriverInstall plan = PlanWindowsDriverInstall("C:\\QV", true, true, choice);
        EXPECT_EQ(plan.action, Action::AskForSystem);
        EXPECT_TRUE(plan.installer.empty());
    }
    for (int choice : {0, 1, 2, 3}) EXPECT_TRUE(IsSystemChoiceValid(choice)) << choice;
    EXPECT_STREQ(kSelectSystemMessage.In(Language::English), "Please select an operating system");
    EXPECT_STREQ(kSelectSystemMessage.In(Language::Chinese), "请选择操作系统");
}

TEST(WindowsDriverInstall, CancelAbandonsEvenWithASystemChosen) {
    // If confirmed, kWin7 would start the installer and kNoSystemChosen would ask for a system;
    // the cancel overrides both.
    EXPECT_EQ(PlanWindowsDriverInstall("C:\\QV", true, false, kWin7).action, Action::Abandon);
    EXPECT_EQ(PlanWindowsDriverInstall("C:\\QV", true, false, kNoSystemChosen).action, Action::Abandon);
}

TEST(WindowsDriverInstall, LongProgramFoldersAreKeptWhole) {
    // The folder is 203 characters long, and 219 with \Driver\Win8\x86 added; neither string may
    // be cut.
    const std::string folder = "C:\\" + std::string(200, 'd');
    const WindowsDriverInstall plan = PlanWindowsDriverInstall(folder, false, true, kWin8);
    EXPECT_EQ(plan.installer, folder + "\\dpinst.exe");
    EXPECT_EQ(plan.parameters, "/F /EL /PATH \"" + folder + "\\Driver\\Win8\\x86\"");
}

}  // namespace
}  // namespace qv::updater::windows
