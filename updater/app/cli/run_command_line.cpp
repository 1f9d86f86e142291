// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "run_command_line.h"

#include "headless_run.h"

namespace qv::updater {

// Gathers the environment's parts into one headless run and blocks until that run yields its exit
// status.
int RunCommandLine(UpdaterEnvironment& environment) {
    // Positional initialisers: their order must follow the members of HeadlessRun. The temporary
    // outlives the call that refers to it.
    return RunHeadless(HeadlessRun{
        environment.options(),
        environment.settings(),
        environment.instrument(),
        environment.service(),
        environment.dfu(),
        environment.clock(),
        CommandLineIo{.progress = environment.terminalProgress()},
        LeaveProcessNow,
    });
}

}  // namespace qv::updater
