// The DFU calls of the workflow (device count, ARM upgrade, leaving DFU mode),
// behind a seam: the DFU engine implements it, tests pass a double.
#pragma once

#include <string>

namespace qv::updater {

class DfuProgrammer {
public:
    virtual ~DfuProgrammer() = default;
    // Number of DFU device interfaces present; also prepares the first one for
    // a later upgrade. May append lines to the log.
    virtual int CountDfuDevices() = 0;
    // Writes the ARM image of the .dfu file at `path`; true when written.
    virtual bool UpgradeArmFirmware(const std::string& path) = 0;
    // Starts the device's return to its application; the outcome is not read.
    virtual void LeaveDfuMode() = 0;
};

// Finds no DFU device and upgrades nothing: the program's stand-in until a
// DFU engine is built in.
DfuProgrammer& NoDfuProgrammer();

}  // namespace qv::updater
