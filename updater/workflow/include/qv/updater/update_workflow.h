// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The update workflow: the state of one update run and the eight
// steps that walk an instrument through it.
//
// The UpdateWorker (update_worker.h) owns one UpdateWorkflow and calls
// RunStep on its thread, step after step; everything here runs on that thread
// except Stop/ClearStop and Abandon, which the user-interface thread may call
// at any time. The read-only accessors are for tests (read them while the
// worker waits for Start).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qv/updater/firmware_component.h"
#include "qv/updater/language.h"
#include "qv/updater/update_log.h"
#include "qv/updater/workflow_view.h"

namespace qv::updater {

struct WorkflowDeps;
struct WorkflowSettings;
class Instrument;
class UpdateService;
class DfuProgrammer;
class WorkflowClock;

// Result of FindDevice.
enum class DevicePresence : std::int16_t { NoDevice = 0, NormalMode = 1, DfuMode = 2 };

enum class DeviceKind : std::int16_t { Auto = 1, Normal = 2 };

enum class UpdateStep : std::int16_t {
    CheckService = 0,
    ReadVersions = 1,
    FetchUpdates = 2,
    CheckFiles = 3,
    LocateDevice = 4,
    UpgradeArm = 5,
    UpgradeFpga = 6,
    Finish = 7,
};

// The three software-information queries (index 0 ARM of a Normal
// instrument, 1 FPGA, 2 ARM of an Auto instrument), appended to the service
// address.
inline constexpr std::array<std::string_view, 3> kServiceQueryPaths{
    "/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARM",
    "/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAFPGA",
    "/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARMAuto",
};

// The largest .bin file dsoUpdateFPGA can be told the length of: the length
// field of its size word has 20 bits.
inline constexpr std::uintmax_t kMaxFpgaFileSize = 0xFFFFF;

class UpdateWorkflow {
public:
    UpdateWorkflow(const WorkflowDeps& deps, const WorkflowSettings& settings);
    ~UpdateWorkflow();
    UpdateWorkflow(const UpdateWorkflow&) = delete;
    UpdateWorkflow& operator=(const UpdateWorkflow&) = delete;

    // Runs the step that `step` names once; true advances `step`, false
    // leaves it (the step runs again), unless the step halted. Step 7 sets
    // `step` itself.
    void RunStep();

    // Set by HaltWorkflow, and by Finish when the run does not continue: the
    // worker must go back to waiting for Start. Reading clears it.
    std::optional<PauseReason> TakePauseRequest();

    // Start's and Stop's part: stopRequested = 0 / 1. Any thread.
    void ClearStop() { stopRequested_.store(0, std::memory_order_relaxed); }
    void RequestStop() { stopRequested_.store(1, std::memory_order_relaxed); }
    // The worker has been ended: a step that waits round after round for the
    // user (step 5's wait for DFU mode) gives up and returns false. Any thread.
    void Abandon() { abandoned_.store(true, std::memory_order_relaxed); }

    // ---- The steps ----
    bool CheckService();   // 0
    bool ReadVersions();   // 1
    bool FetchUpdates();   // 2
    bool CheckFiles();     // 3
    bool LocateDevice();   // 4
    bool UpgradeArm();     // 5
    bool UpgradeFpga();    // 6
    void Finish();         // 7

    DevicePresence FindDevice();
    // Options and Start enabled, both upgrade flags cleared, step 0, and the
    // worker asked to wait for Start once the step has returned.
    void HaltWorkflow();
    // Step 2 in service mode.
    bool FetchFromService();
    // The local branch of step 3.
    bool ScanLocalFiles();

    // The log.
    void AppendLog(std::string_view text);
    void LogStatusLine();

    // ---- Read-only state (tests) ----
    DevicePresence devicePresence() const { return devicePresence_; }
    DeviceKind deviceKind() const { return deviceKind_; }
    std::int16_t stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }
    UpdateStep step() const { return step_; }
    const FirmwareComponent& firmware(int index) const { return firmware_[index]; }
    const std::string& serviceReply(int index) const { return serviceReplies_[index]; }
    bool fpgaUpgradeNeeded() const { return fpgaUpgradeNeeded_; }
    bool armUpgradeNeeded() const { return armUpgradeNeeded_; }
    std::uint16_t deviceSlot() const { return deviceSlot_; }
    const std::string& statusLine() const { return statusLine_; }

private:
    // "<ProgramDirectory>/<version><extension>": where the downloaded file is
    // stored and where steps 5 and 6 open it.
    std::string FirmwarePath(int version, const char* extension) const;
    // Failure of ScanLocalFiles: the reason logged, the workflow halted.
    bool FailScan(const Bilingual& reason);
    // Logs the empty firmware file and halts; false for the step.
    bool FailEmptyFile(const std::string& path);

    WorkflowView& view_;
    Instrument& instrument_;
    UpdateService& service_;
    DfuProgrammer& dfu_;
    WorkflowClock& clock_;
    UpdateLog log_;
    std::string programDirectory_;
    std::string serviceUrl_;
    std::string probeUrl_;

    // The workflow state, in its order.
    DevicePresence devicePresence_ = DevicePresence::NoDevice;
    // Set by step 1 before anything reads it.
    DeviceKind deviceKind_ = DeviceKind::Normal;
    std::atomic<std::int16_t> stopRequested_{0};
    UpdateStep step_ = UpdateStep::CheckService;
    FirmwareComponent firmware_[2];
    std::string serviceReplies_[2];
    bool fpgaUpgradeNeeded_ = false;
    bool armUpgradeNeeded_ = false;
    std::uint16_t deviceSlot_ = 0;
    std::string statusLine_;

    std::optional<PauseReason> pauseRequest_;
    std::atomic<bool> abandoned_{false};
};

}  // namespace qv::updater
