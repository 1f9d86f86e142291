// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The DFU stand-in of a program built without a DFU engine.
#include "qv/updater/dfu_programmer.h"

namespace qv::updater {

namespace {

class NoDfu final : public DfuProgrammer {
public:
    int CountDfuDevices(UpdateLog&) override { return 0; }
    bool UpgradeArmFirmware(const std::string&, UpdateLog&) override { return false; }
    void LeaveDfuMode(UpdateLog&) override {}
};

}  // namespace

DfuProgrammer& NoDfuProgrammer() {
    static NoDfu programmer;
    return programmer;
}

}  // namespace qv::updater
