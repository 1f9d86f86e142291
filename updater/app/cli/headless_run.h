// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The headless run itself, with everything it talks to passed in, so that
// tests can drive it with a played instrument and a clock without pauses.
#pragma once

#include <functional>

#include "../updater_options.h"
#include "command_line_view.h"
#include "qv/updater/update_worker.h"

namespace qv::updater {

struct HeadlessRun {
    const UpdaterOptions& options;
    WorkflowSettings settings;
    Instrument& instrument;
    UpdateService& service;
    DfuProgrammer& dfu;
    WorkflowClock& clock;
    CommandLineIo io;
    // Called with the exit status when the run must end while a step is in
    // progress: it must not return (the program flushes its output and
    // leaves with std::_Exit, abandoning the step).
    std::function<void(int status)> leaveNow;
};

// Presses Start, then waits: 0 after "Upgrade completed", 1 after a halt,
// 2 when the device-type question cannot be asked, 130 after a SIGINT that
// ends the run. In batch mode the first SIGINT is Stop.
int RunHeadless(const HeadlessRun& run);

// Flushes standard output and error, then std::_Exit(status).
[[noreturn]] void LeaveProcessNow(int status);

}  // namespace qv::updater
