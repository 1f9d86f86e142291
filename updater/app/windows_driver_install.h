// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The DFU-driver button as a Windows build carries it out: DPInst started on
// the driver folder that fits the chosen system and the processor width.
// Pure functions, so that the Linux build keeps them tested until a Windows
// build starts the installer.
//
// Two choices settled here:
// - Cancel abandons the installation: the system chosen in the dialog counts
//   only when the dialog ends with OK.
// - Paths are built in std::string, with no length limit: a program folder of
//   any length gives the whole installer path, driver folder and parameters.
#pragma once

#include <string>

#include "qv/updater/language.h"

namespace qv::updater::windows {

// The systems of the choice dialog; -1 while none is chosen.
inline constexpr int kNoSystemChosen = -1;
inline constexpr int kWin7 = 0;
inline constexpr int kWin8 = 1;
inline constexpr int kWin10 = 2;

// programDirectory + "\\dpinst64.exe" for a 32-bit program on 64-bit Windows
// (`is64`), programDirectory + "\\dpinst.exe" otherwise.
std::string DriverInstallerPath(const std::string& programDirectory, bool is64);

// "Win7" for 0, "Win8" for 1, "Win8.1" for any other choice (win10 uses the
// Win8.1 package).
const char* SystemFolderName(int choice);

// programDirectory + "\\Driver\\" + system folder + "\\x64" or "\\x86".
std::string DriverFolder(const std::string& programDirectory, int choice, bool is64);

// "/F /EL /PATH \"<driverFolder>\"".
std::string DriverInstallerParameters(const std::string& driverFolder);

// A choice from 0 to 3 counts; below 0 (nothing chosen) or above 3 does not.
bool IsSystemChoiceValid(int choice);

// Shown when the dialog ended with OK and no valid system was chosen.
inline constexpr Bilingual kSelectSystemMessage = {"Please select an operating system", "请选择操作系统"};

struct WindowsDriverInstall {
    enum class Action {
        Abandon,         // the choice dialog was cancelled or closed
        AskForSystem,    // show kSelectSystemMessage; nothing is started
        StartInstaller,  // start `installer` with `parameters`, not waited for
    };
    Action action = Action::Abandon;
    std::string installer;
    std::string parameters;
};

// What the button does once the choice dialog has ended.
WindowsDriverInstall PlanWindowsDriverInstall(const std::string& programDirectory, bool is64, bool endedWithOk,
                                              int choice);

}  // namespace qv::updater::windows
