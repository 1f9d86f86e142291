// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The DFU calls of the workflow (device count, ARM upgrade, leaving DFU mode),
// behind a seam: the DFU engine implements it, tests pass a double. Each call
// writes its lines to the run's log.
#pragma once

#include <string>

namespace qv::updater {

class UpdateLog;

class DfuProgrammer {
public:
    virtual ~DfuProgrammer() = default;
    // Number of DFU device interfaces present; also prepares the first one for
    // a later upgrade.
    virtual int CountDfuDevices(UpdateLog& log) = 0;
    // Writes the ARM image of the .dfu file at `path`; true when written.
    virtual bool UpgradeArmFirmware(const std::string& path, UpdateLog& log) = 0;
    // Starts the device's return to its application; the outcome is not read.
    virtual void LeaveDfuMode(UpdateLog& log) = 0;
};

// Finds no DFU device and upgrades nothing: for programs and tests that have
// no DFU engine.
DfuProgrammer& NoDfuProgrammer();

}  // namespace qv::updater
