// What one run of the program works with, built once from its options: the
// instrument (libQVHardDll.so), the update service client, the DFU engine, the
// clock, the shell and the workflow's settings. Both the window and the
// command line take it.
#pragma once

#include <memory>

#include "qv/updater/update_worker.h"
#include "shell.h"
#include "updater_options.h"

namespace qv::updater {

class UpdaterEnvironment {
public:
    explicit UpdaterEnvironment(const UpdaterOptions& options);
    ~UpdaterEnvironment();

    const UpdaterOptions& options() const;
    const WorkflowSettings& settings() const;
    Instrument& instrument();
    UpdateService& service();
    DfuProgrammer& dfu();
    WorkflowClock& clock();
    Shell& shell();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace qv::updater
