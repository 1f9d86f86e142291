// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The UpdateWorker: the thread that runs the update workflow.
//
// Created with the window, it sleeps until the first Start, then runs step
// after step with a 300 ms pause between them until "Upgrade completed"
// (without batch continuation) or a halt puts it back to sleep. The window's
// handlers call Start, Stop and End from the user-interface thread; nothing
// here blocks them.
#pragma once

#include <memory>
#include <string>

#include "qv/updater/dfu_programmer.h"
#include "qv/updater/instrument.h"
#include "qv/updater/update_service.h"
#include "qv/updater/workflow_clock.h"
#include "qv/updater/workflow_view.h"

namespace qv::updater {

// Everything the workflow talks to. All must outlive the worker.
struct WorkflowDeps {
    WorkflowView& view;
    Instrument& instrument;
    UpdateService& service;
    DfuProgrammer& dfu;
    WorkflowClock& clock;
};

struct WorkflowSettings {
    // Where local files are searched and downloads stored; no trailing '/'.
    std::string programDirectory;
    // Base of the https software-information queries (the query paths are
    // appended), e.g. "https://update.example.net".
    std::string serviceUrl;
    // The reachability probe of step 0, e.g. "http://update.example.net".
    std::string probeUrl;
};

class UpdateWorkflow;

class UpdateWorker {
public:
    UpdateWorker(WorkflowDeps deps, WorkflowSettings settings);
    // Ends the worker (see End) and, if it could be joined, joins it.
    ~UpdateWorker();
    UpdateWorker(const UpdateWorker&) = delete;
    UpdateWorker& operator=(const UpdateWorker&) = delete;

    // Start: the stop request cleared, the worker woken. The window itself
    // disables Start and the options and shows Stop in batch mode.
    void Start();
    // Stop: only a batch run reads it, at its next "Upgrade completed".
    void Stop();
    // No further step runs. Returns true when the worker was waiting for Start
    // and has been joined; false when a step is still in progress: the caller
    // then leaves the process without waiting for it (std::_Exit).
    bool End();

    // For tests: blocks until the worker waits for Start again (after a finish
    // or a halt), at most `timeoutMs`; true if it does.
    bool WaitUntilPaused(unsigned timeoutMs);

    // Read-only view of the workflow's state (for tests).
    const UpdateWorkflow& workflow() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qv::updater
