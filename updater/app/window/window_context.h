// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the main dialog is built from: the workflow's peers, its settings, the
// desktop shell and the options its boxes start with. The program fills it
// from its environment; tests fill it with doubles.
#pragma once

#include <string>

#include "../shell.h"
#include "../updater_options.h"
#include "qv/updater/update_worker.h"

namespace qv::updater {

// The references must outlive the dialog.
struct WindowContext {
    Instrument& instrument;
    UpdateService& service;
    DfuProgrammer& dfu;
    WorkflowClock& clock;
    Shell& shell;
    WorkflowSettings settings;
    UpdaterOptions options;
    // Where the driver installer and the rescue texts ship (the program's
    // folder), which the firmware folder of `settings` need not be.
    std::string installDirectory;
};

}  // namespace qv::updater
