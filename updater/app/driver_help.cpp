// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "driver_help.h"

#include "absolute_folder.h"

namespace qv::updater {

namespace {

// Builds the paths of files beside the program and passes them to the Shell, which starts the
// installer or opens the help.
constexpr const char* kInstallerInFolder = "/Driver/linux/install-udev-rules.sh";

}  // namespace

std::string QuotedForShell(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A single-quoted word cannot contain its own quote, so it is closed, an escaped quote
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

DriverInstallResult InstallLinuxDfuDriver(Shell& shell, const std::string& programDirectory) {
    // pkexec runs only absolute paths; the root folder keeps its slash.
    std::string folder = AbsoluteFolder(programDirectory);
    // Otherwise the path would begin with two slashes.
    if (folder == "/") folder.clear();
    const std::string installer = folder + kInstallerInFolder;
    DriverInstallResult result;
    result.manualCommand = "sudo " + QuotedForShell(installer);
    // The path goes unquoted as one argument; only the command shown to the user is quoted.
    result.started = shell.HasProgram("pkexec") && shell.StartProgram("pkexec", {installer});
    return result;
}

bool OpenRescueHelp(Shell& shell, const std::string& programDirectory, Language language) {
    const char* name = language == Language::Chinese ? "/rescure.txt" : "/rescure_en.txt";
    return shell.OpenDocument(programDirectory + name);
}

}  // namespace qv::updater
