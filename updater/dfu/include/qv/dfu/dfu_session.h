// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The updater's DFU session: the workflow's DFU seam served by the engine.
//
// CountDfuDevices lists the DFU interfaces on the USB bus, reads the first
// one's descriptors and memory mapping, and logs one line per device.
// UpgradeArmFirmware takes the target's image out of a .dfu file, works on
// the device whose vendor and product the file names (the first one if it
// fits, else the first other that does; none fitting is a failure), and writes
// it in two operations, erase then download, each on a thread of its own;
// the calling (worker) thread polls them every 500 ms, logging the elapsed
// time and the phase's progress on each tick, and the status report when an
// operation fails. LeaveDfuMode starts the return to the application and
// does not wait for it.
//
// The session state is touched by the calling thread alone; only the
// running operation has a thread of its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv/dfu/dfu_descriptor_reader.h"
#include "qv/dfu/dfu_operation_context.h"
#include "qv/dfu/dfu_operation_thread.h"
#include "qv/dfu/dfuse_file.h"
#include "qv/dfu/memory_layout.h"
#include "qv/dfu/usb_descriptors.h"
#include "qv/updater/dfu_programmer.h"

namespace qv::updater {
class UpdateLog;
}

namespace qv::dfu {

// Told the percent of the running phase on each poll (erase, then
// download): a progress bar's feed.
using DfuPhaseProgress = std::function<void(DfuOperation phase, unsigned percent)>;

class DfuSession final : public updater::DfuProgrammer {
public:
    // Paths kept by CountDfuDevices; further interfaces are counted, not kept
    // (only the first is ever worked on).
    static constexpr std::size_t kMaxDevicePaths = 128;
    static constexpr std::uint32_t kPollIntervalMs = 500;
    // Device descriptions are cut to this many bytes.
    static constexpr std::size_t kMaxDescriptionLength = 253;

    // `links` name the bus and the timer of the operations (the devices'
    // poll times); `ticks` times the polling and the elapsed time shown
    // (the operations' timer when null). All must outlive the session.
    explicit DfuSession(DfuEngineLinks links, DfuTimer* ticks = nullptr);
    ~DfuSession() override;

    int CountDfuDevices(updater::UpdateLog& log) override;
    bool UpgradeArmFirmware(const std::string& path, updater::UpdateLog& log) override;
    void LeaveDfuMode(updater::UpdateLog& log) override;

    // One tick of an upgrade's timer. Nothing while no operation is polled;
    // otherwise the duration and progress lines (or the failure's report),
    // the launch of the download phase once the erase is done, and the
    // outcome once the upgrade has ended.
    std::optional<bool> PollDfuOperation(updater::UpdateLog& log);
    // The two-entry status report of a context, then the engine's own words
    // on the failure when it has any.
    void LogDfuStatus(const DfuOperationContext& context, updater::UpdateLog& log) const;
    // "Target 00: text".
    void LogTargetLine(std::string_view text, updater::UpdateLog& log) const;

    void SetPhaseProgress(DfuPhaseProgress progress) { phaseProgress_ = std::move(progress); }

    // ---- Read-only session state (tests) ----
    int deviceCount() const { return deviceCount_; }
    const std::string& devicePath(std::size_t index) const { return devicePaths_.at(index); }
    const UsbDeviceDescriptor& deviceDescriptor() const { return deviceDescriptor_; }
    const DfuFunctionalDescriptor& dfuDescriptor() const { return dfuDescriptor_; }
    // The target's memory layout was read.
    bool hasMapping() const { return TargetLayout().has_value(); }
    // The device the upgrade works on, an index of devicePath.
    int selectedDevice() const { return selectedDevice_; }
    std::uint32_t alternateCount() const { return alternateCount_; }
    bool hasKeptImage() const { return keptImage_.has_value(); }
    // An upgrade phase is running (a return to the application is not polled).
    bool polling() const;

private:
    void ForgetSelectedDevice();
    void ReadSelectedDevice(updater::UpdateLog& log);
    bool SelectDeviceFor(const DfuFile& file, updater::UpdateLog& log);
    std::optional<MemoryLayout> TargetLayout() const;
    DfuResult LaunchOperation(DfuOperation operation, DfuImage image);
    bool FailLaunch(DfuOperation operation, DfuResult code, updater::UpdateLog& log);
    std::optional<bool> EndPhase(const DfuOperationContext& context, updater::UpdateLog& log);
    std::uint64_t NowSeconds() const;

    DfuEngineLinks links_;
    DfuTimer& ticks_;
    DfuPhaseProgress phaseProgress_;

    // Discovery.
    std::array<std::string, kMaxDevicePaths> devicePaths_;
    int deviceCount_ = 0;
    int selectedDevice_ = 0;
    int target_ = 0;
    UsbDeviceDescriptor deviceDescriptor_;
    DfuFunctionalDescriptor dfuDescriptor_;
    std::vector<AlternateLayout> mapping_;  // empty when the target's layout is unreadable
    std::uint32_t alternateCount_ = 0;

    // Upgrade.
    std::optional<DfuImage> keptImage_;
    std::unique_ptr<DfuOperationThread> operation_;
    std::string dfuFilePath_;
    std::uint64_t startTime_ = 0;
};

}  // namespace qv::dfu
