// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "windows_driver_install.h"

namespace qv::updater::windows {

// Turns the outcome of the system dialog into a plan of action, with the installer path and its
// parameters as text. The plan function checks the outcome and then joins the strings from the
// small helpers; nothing is started here.
std::string DriverInstallerPath(const std::string& programDirectory, bool is64) {
    return programDirectory + "\\" + (is64 ? "dpinst64.exe" : "dpinst.exe");
}

const char* SystemFolderName(int choice) {
    switch (choice) {
        case kWin7:
            return "Win7";
        case kWin8:
            return "Win8";
        // Takes 2 and 3, but also invalid values such as -1, so validity has to be checked
        // beforehand.
        default:
            return "Win8.1";
    }
}

std::string DriverFolder(const std::string& programDirectory, int choice, bool is64) {
    return programDirectory + "\\Driver\\" + SystemFolderName(choice) + "\\" + (is64 ? "x64" : "x86");
}

std::string DriverInstallerParameters(const std::string& driverFolder) {
    // The quotes keep a folder with spaces in its name a single argument.
    return "/F /EL /PATH \"" + driverFolder + "\"";
}

bool IsSystemChoiceValid(int choice) { return choice >= 0 && choice <= 3; }

WindowsDriverInstall PlanWindowsDriverInstall(const std::string& programDirectory, bool is64, bool endedWithOk,
                                              int choice) {
    WindowsDriverInstall plan;
    // Tested before the choice, since the dialog keeps a clicked system even after Cancel; the
    // plan's default action is Abandon.
    if (!endedWithOk) return plan;
    if (!IsSystemChoiceValid(choice)) {
        plan.action = WindowsDriverInstall::Action::AskForSystem;
        return plan;
    }
    plan.action = WindowsDriverInstall::Action::StartInstaller;
    plan.installer = DriverInstallerPath(programDirectory, is64);
    plan.parameters = DriverInstallerParameters(DriverFolder(programDirectory, choice, is64));
    return plan;
}

}  // namespace qv::updater::windows
