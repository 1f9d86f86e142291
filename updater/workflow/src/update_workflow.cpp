// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The workflow's state, the step machine, FindDevice and HaltWorkflow. The
// steps themselves are in steps.cpp, the service branch of
// step 2 in service_fetch.cpp, the local branch of step 3 in local_files.cpp.
#include "qv/updater/update_workflow.h"

#include <string>

#include "qv/updater/dfu_programmer.h"
#include "qv/updater/instrument.h"
#include "qv/updater/update_worker.h"
#include "qv/updater/workflow_clock.h"
#include "qv/updater/workflow_messages.h"

namespace qv::updater {

namespace {

// FindDevice tries every QVHardDll slot in order.
constexpr std::uint16_t kSlotCount = 32;
constexpr std::uint32_t kFindDevicePauseMs = 1600;

}  // namespace

UpdateWorkflow::UpdateWorkflow(const WorkflowDeps& deps, const WorkflowSettings& settings)
    : view_(deps.view),
      instrument_(deps.instrument),
      service_(deps.service),
      dfu_(deps.dfu),
      clock_(deps.clock),
      log_(deps.view, deps.clock),
      programDirectory_(settings.programDirectory),
      serviceUrl_(settings.serviceUrl),
      probeUrl_(settings.probeUrl) {}

UpdateWorkflow::~UpdateWorkflow() = default;

void UpdateWorkflow::RunStep() {
    bool advance = false;
    switch (step_) {
        case UpdateStep::CheckService: advance = CheckService(); break;
        case UpdateStep::ReadVersions: advance = ReadVersions(); break;
        case UpdateStep::FetchUpdates: advance = FetchUpdates(); break;
        case UpdateStep::CheckFiles: advance = CheckFiles(); break;
        case UpdateStep::LocateDevice: advance = LocateDevice(); break;
        case UpdateStep::UpgradeArm: advance = UpgradeArm(); break;
        case UpdateStep::UpgradeFpga: advance = UpgradeFpga(); break;
        case UpdateStep::Finish: Finish(); return;  // sets `step` itself
    }
    if (advance) step_ = static_cast<UpdateStep>(static_cast<std::int16_t>(step_) + 1);
}

std::optional<PauseReason> UpdateWorkflow::TakePauseRequest() {
    std::optional<PauseReason> request = pauseRequest_;
    pauseRequest_.reset();
    return request;
}

DevicePresence UpdateWorkflow::FindDevice() {
    DevicePresence result = DevicePresence::NoDevice;
    bool found = false;
    for (std::uint16_t slot = 0; slot < kSlotCount; ++slot) {
        // Judged by the low 16 bits (the seam's result is 16 bits wide).
        if (instrument_.DeviceConnect(slot) != 0) {
            deviceSlot_ = slot;
            result = DevicePresence::NormalMode;
            found = true;
            break;
        }
    }
    if (!found) {
        result = dfu_.CountDfuDevices(log_) > 0 ? DevicePresence::DfuMode : DevicePresence::NoDevice;
        clock_.Pause(kFindDevicePauseMs);
    }
    switch (result) {
        case DevicePresence::NormalMode: AppendLog(messages::kFindDeviceNormal.Now()); break;
        case DevicePresence::DfuMode: AppendLog(messages::kFindDeviceDfu.Now()); break;
        case DevicePresence::NoDevice: AppendLog(messages::kFindDeviceNone.Now()); break;
    }
    clock_.Pause(kFindDevicePauseMs);
    devicePresence_ = result;
    return result;
}

void UpdateWorkflow::HaltWorkflow() {
    view_.EnableOptions(true);
    armUpgradeNeeded_ = false;
    fpgaUpgradeNeeded_ = false;
    view_.EnableStart(true);
    step_ = UpdateStep::CheckService;
    // The worker goes to sleep as soon as the failing step has returned.
    pauseRequest_ = PauseReason::Halted;
}

void UpdateWorkflow::AppendLog(std::string_view text) { log_.Append(text); }

void UpdateWorkflow::LogStatusLine() { log_.Append(statusLine_); }

std::string UpdateWorkflow::FirmwarePath(int version, const char* extension) const {
    // "%s/%d.dfu", "%s/%d.bin": the plain decimal form of the version.
    return programDirectory_ + "/" + std::to_string(version) + extension;
}

}  // namespace qv::updater
