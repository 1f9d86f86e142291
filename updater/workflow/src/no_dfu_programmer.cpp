// The DFU stand-in of a program built without a DFU engine.
#include "qv/updater/dfu_programmer.h"

namespace qv::updater {

namespace {

class NoDfu final : public DfuProgrammer {
public:
    int CountDfuDevices() override { return 0; }
    bool UpgradeArmFirmware(const std::string&) override { return false; }
    void LeaveDfuMode() override {}
};

}  // namespace

DfuProgrammer& NoDfuProgrammer() {
    static NoDfu programmer;
    return programmer;
}

}  // namespace qv::updater
