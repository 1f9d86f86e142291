// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the DFU-driver button and the Rescue box do on Linux: install the udev
// rules that give the user at the seat the instrument and its DFU boot loader,
// and open the rescue help in the user's language. Both only name files that
// ship beside the program (Driver/linux/, rescure.txt, rescure_en.txt).
#pragma once

#include <string>

#include "qv/updater/language.h"
#include "shell.h"

namespace qv::updater {

struct DriverInstallResult {
    // The installer was started (through pkexec, which asks for the
    // administrator's password itself); not waited for.
    bool started = false;
    // The command a user can run in a terminal instead, the script's path
    // quoted for the shell. Filled in either case.
    std::string manualCommand;
};

// Starts `pkexec <programDirectory>/Driver/linux/install-udev-rules.sh` (the
// path made absolute) when pkexec is on PATH; otherwise, or when it cannot be
// started, started is false and the user is left the manual command,
// "sudo '<programDirectory>/Driver/linux/install-udev-rules.sh'".
DriverInstallResult InstallLinuxDfuDriver(Shell& shell, const std::string& programDirectory);

// Opens programDirectory + "/rescure.txt" (Chinese) or "/rescure_en.txt"
// (English) with the desktop's text viewer. False when the viewer could not be
// started.
bool OpenRescueHelp(Shell& shell, const std::string& programDirectory, Language language);

// `text` as one shell word in single quotes (a quote inside becomes '\'').
std::string QuotedForShell(const std::string& text);

}  // namespace qv::updater
