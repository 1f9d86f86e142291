// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What one run of the program works with, built once from its options: the
// instrument (libQVHardDll.so), the update service client, the DFU engine, the
// clock, the shell and the workflow's settings. Both the window and the
// command line take it.
#pragma once

#include <memory>
#include <string>

#include "qv/updater/update_worker.h"
#include "shell.h"
#include "updater_options.h"

namespace qv::updater {

class TerminalProgress;

class UpdaterEnvironment {
public:
    explicit UpdaterEnvironment(const UpdaterOptions& options);
    ~UpdaterEnvironment();

    const UpdaterOptions& options() const;
    const WorkflowSettings& settings() const;
    // The folder of the executable, where Driver/ and the rescue texts ship.
    // settings().programDirectory is the same folder unless --firmware-dir
    // names another one for the firmware files.
    const std::string& installDirectory() const;
    Instrument& instrument();
    UpdateService& service();
    DfuProgrammer& dfu();
    WorkflowClock& clock();
    Shell& shell();
    // The progress bar of a headless run on a terminal (standard error); null
    // in window mode.
    TerminalProgress* terminalProgress();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace qv::updater
