// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The headless mode of the program (--cli): the workflow as if Start were
// pressed at once, log lines on standard output.
#pragma once

#include "../updater_environment.h"

namespace qv::updater {

// Exit status: 0 after "Upgrade completed" (or, in batch mode, after Stop by
// SIGINT), 1 after a halt, 2 when the device-type question cannot be answered.
int RunCommandLine(UpdaterEnvironment& environment);

}  // namespace qv::updater
