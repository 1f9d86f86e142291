// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window mode of the program: the main dialog with its option boxes preset
// from the options; Start is not pressed.
#pragma once

#include <string>

#include "../updater_environment.h"

namespace qv::updater {

// Runs the main dialog until it is closed; returns the program's exit status.
// Closing the window ends the program without waiting for a step in progress.
int RunWindow(UpdaterEnvironment& environment, int& argc, char** argv);

// Renders the main window (in the options' language) into the PNG `path`
// without showing it; 0 on success, 1 when the file cannot be written.
int RenderScreenshot(UpdaterEnvironment& environment, const std::string& path, int& argc, char** argv);

}  // namespace qv::updater
