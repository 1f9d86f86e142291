// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_session.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

#include "qv/dfu/dfu_descriptor_reader.h"
#include "qv/dfu/dfu_functional_descriptor.h"
#include "qv/dfu/dfu_log_lines.h"
#include "qv/dfu/dfu_messages.h"
#include "qv/dfu/dfu_status_report.h"
#include "qv/dfu/dfuse_file_images.h"
#include "qv/dfu/dfuse_file_reader.h"
#include "qv/updater/update_log.h"

namespace qv::dfu {

namespace {

// The DFU suffix's 0xFFFF stands for any id.
constexpr std::uint16_t kAnyId = 0xFFFF;

// The wildcard counts on the file's side only: a file id of 0xFFFF fits device 0x1234, but a file
// id of 0x1234 does not fit device 0xFFFF.
bool IdMatches(std::uint16_t fileId, std::uint16_t deviceId) { return fileId == kAnyId || fileId == deviceId; }

bool FileNamesDevice(const DfuFile& file, const UsbDeviceDescriptor& device) {
    return IdMatches(file.vendorId, device.vendorId) && IdMatches(file.productId, device.productId);
}

}  // namespace

// A null ticks falls back to the timer in links. A given one serves the session's own clock and
// sleeps, while launched operations still receive links_ unchanged.
DfuSession::DfuSession(DfuEngineLinks links, DfuTimer* ticks)
    : links_(links), ticks_(ticks != nullptr ? *ticks : links.timer) {}

// Ends (and waits for) an operation still running, a return to the
// application among them.
DfuSession::~DfuSession() = default;

// Each call starts from scratch and ends with the first device selected and read, so an earlier
// choice by SelectDeviceFor is lost.
int DfuSession::CountDfuDevices(updater::UpdateLog& log) {
    devicePaths_.fill({});
    deviceCount_ = 0;
    std::string name;  // the last device's, as each line shows it
    for (const platform::UsbInterfaceInfo& info : links_.bus.ListInterfaces(platform::UsbInterfaceClass::Dfu)) {
        // Every interface is counted, but only the first kMaxDevicePaths paths are stored.
        // deviceCount_ can therefore exceed the number of usable paths and must be clamped before
        // it is used as an index bound.
        if (static_cast<std::size_t>(deviceCount_) < kMaxDevicePaths) devicePaths_[deviceCount_] = info.path;
        name = info.description.empty() ? messages::kUnnamedDevice : info.description.substr(0, kMaxDescriptionLength);
        ++deviceCount_;
    }
    // The old data is dropped before the check for zero, so that finding no device leaves no
    // descriptor or mapping behind.
    selectedDevice_ = 0;
    ForgetSelectedDevice();
    if (deviceCount_ == 0) return 0;

    ReadSelectedDevice(log);
    for (int i = 0; i < deviceCount_; ++i) log.Append(DeviceLine(deviceCount_, name, alternateCount_));
    return deviceCount_;
}

// Nothing read from an earlier device may stand in for the selected one.
void DfuSession::ForgetSelectedDevice() {
    deviceDescriptor_ = {};
    dfuDescriptor_ = {};
    mapping_.clear();
    alternateCount_ = 0;
}

// Fills the members step by step and stops at the first failure. mapping_ is then empty, so
// TargetLayout has nothing to offer, while the ids may already be stored and can still be matched
// against a file.
void DfuSession::ReadSelectedDevice(updater::UpdateLog& log) {
    ForgetSelectedDevice();
    const std::string& path = devicePaths_[selectedDevice_];
    platform::UsbOpenFailure why;
    const std::unique_ptr<platform::UsbDevice> device = links_.bus.Open(path, &why);
    if (!device) {
        log.Append(messages::kCannotOpenDevice);
        // Without the udev rules this is what a user meets: say so, and how to mend it.
        if (why.status == platform::Status::Permission) log.Append(NoPermissionLine(path, why.detail));
        return;
    }
    const DeviceDescriptorResult descriptor = ReadDeviceDescriptor(*device);
    if (!std::holds_alternative<UsbDeviceDescriptor>(descriptor)) {
        log.Append(messages::kNoDeviceDescriptor);
        return;
    }
    deviceDescriptor_ = std::get<UsbDeviceDescriptor>(descriptor);

    const DfuConfigurationResult configuration = ReadDfuConfiguration(*device);
    if (!std::holds_alternative<DfuConfiguration>(configuration)) return;
    const DfuConfiguration& dfu = std::get<DfuConfiguration>(configuration);
    dfuDescriptor_ = dfu.functional;

    switch (CheckDfuVersion(dfuDescriptor_.dfuVersion)) {
        case DfuVersionCheck::Dfuse: break;
        case DfuVersionCheck::NotReported: return;
        case DfuVersionCheck::Unsupported: log.Append(messages::kBadProtocolVersion); return;
    }
    // The mapping stays in a local until its entries have been checked. A refused layout for the
    // target returns before the move and leaves mapping_ empty, whereas refused layouts of other
    // alternates are logged and kept.
    std::vector<AlternateLayout> mapping = ReadMemoryMapping(*device, dfu);
    for (const AlternateLayout& entry : mapping) {
        if (entry.layout) continue;
        if (entry.alternate == target_) {
            log.Append(messages::kNoMapping);
            log.Append(entry.refusal);
            return;
        }
        // Only the target's layout matters to the upgrade.
        log.Append(entry.refusal + " (not a target of the upgrade, left alone)");
    }
    mapping_ = std::move(mapping);
    alternateCount_ = static_cast<std::uint32_t>(mapping_.size());
}

// The device the file is made for, or none: the one read at discovery when
// it fits, else the first other DFU device that does (read afresh).
bool DfuSession::SelectDeviceFor(const DfuFile& file, updater::UpdateLog& log) {
    if (FileNamesDevice(file, deviceDescriptor_)) return true;
    const int kept = std::min<int>(deviceCount_, static_cast<int>(kMaxDevicePaths));
    for (int i = 0; i < kept; ++i) {
        if (i == selectedDevice_) continue;
        const std::unique_ptr<platform::UsbDevice> device = links_.bus.Open(devicePaths_[i]);
        if (!device) continue;
        const DeviceDescriptorResult descriptor = ReadDeviceDescriptor(*device);
        const auto* read = std::get_if<UsbDeviceDescriptor>(&descriptor);
        // A device that cannot be opened or read is passed over like one with the wrong ids,
        // without a log line.
        if (read == nullptr || !FileNamesDevice(file, *read)) continue;
        // The index has to change first, because ReadSelectedDevice opens the path at
        // selectedDevice_.
        selectedDevice_ = i;
        ReadSelectedDevice(log);
        return true;
    }
    // No operation has run, so a context is filled by hand to get the usual report. Erase is the
    // phase that would have come first, and OperationLine prints nothing for it.
    DfuOperationContext context;
    context.operation = DfuOperation::Erase;
    context.devicePath = devicePaths_[selectedDevice_];
    context.errorCode = DfuResult::BadParameter;
    context.failure = "the file is made for the device " + IdPairText(file.vendorId, file.productId) +
                      ", the DFU device is " + IdPairText(deviceDescriptor_.vendorId, deviceDescriptor_.productId);
    LogDfuStatus(context, log);
    return false;
}

// Blocks until the upgrade ends and gives true only after the download has reached 100 percent.
// The file, the device and the image for the target are all settled before the launch, so a
// refusal up to there has started no erase.
bool DfuSession::UpgradeArmFirmware(const std::string& path, updater::UpdateLog& log) {
    dfuFilePath_ = path;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        log.Append(FileMissingLine(path));
        log.Append(messages::kPressAnyKey);
        return false;
    }

    const DfuFileResult file = LoadDfuFile(path);
    if (!file.ok()) {
        DfuOperationContext context;
        context.errorCode = DfuResult::FileRefused;
        context.failure = file.error;
        LogDfuStatus(context, log);
        LogTargetLine(messages::kNoDataForTarget, log);
        return false;
    }
    if (!SelectDeviceFor(file.file, log)) return false;
    const DfuImage* image = FindImageForAlternate(file.file, static_cast<std::uint8_t>(target_));
    if (image == nullptr) {
        LogTargetLine(messages::kNoDataForTarget, log);
        return false;
    }

    // LaunchOperation takes its image by value, so the erase gets one copy while this one waits
    // for the download. EndPhase dereferences it without a check, so it must be set before the
    // erase is launched.
    keptImage_ = *image;
    startTime_ = NowSeconds();
    if (const DfuResult code = LaunchOperation(DfuOperation::Erase, *image); !Succeeded(code)) {
        return FailLaunch(DfuOperation::Erase, code, log);
    }
    // One loop serves both phases: EndPhase puts the download in place of the finished erase and
    // returns no value, which keeps the loop going.
    for (;;) {
        ticks_.SleepMs(kPollIntervalMs);
        if (const std::optional<bool> outcome = PollDfuOperation(log)) return *outcome;
    }
}

// No value means keep polling, or that there is nothing to poll; false means the operation failed,
// and true that the download is complete.
std::optional<bool> DfuSession::PollDfuOperation(updater::UpdateLog& log) {
    if (!polling()) return std::nullopt;
    // startTime_ is not reset between the phases, so the duration during the download includes the
    // erase.
    log.Append(DurationLine(static_cast<std::int64_t>(NowSeconds()) - static_cast<std::int64_t>(startTime_)));

    DfuOperationContext context = operation_->Status();
    if (!Succeeded(context.errorCode)) {
        // The context that Stop returns replaces the earlier snapshot, and it has to be taken
        // before the reset destroys the operation.
        context = operation_->Stop();
        operation_.reset();
        if (context.operation == DfuOperation::Upgrade) keptImage_.reset();
        if (context.errorCode == DfuResult::Unsupported) {
            log.Append(messages::kUnsupportedByFirmware);
            if (!context.failure.empty()) LogTargetLine(context.failure, log);
        } else {
            LogDfuStatus(context, log);
        }
        return false;
    }

    log.Append(ProgressLine(context.operation, target_, context.percent));
    // The callback also gets the 100 percent of each phase, before EndPhase runs, and is called on
    // the polling thread.
    if (phaseProgress_) phaseProgress_(context.operation, context.percent);
    if (context.percent < 100) return std::nullopt;
    return EndPhase(context, log);
}

std::optional<bool> DfuSession::EndPhase(const DfuOperationContext& context, updater::UpdateLog& log) {
    operation_->Stop();
    operation_.reset();
    if (context.operation == DfuOperation::Erase) {
        // The download writes the duplicate kept at the start; it is given
        // up when the download ends, well or not.
        const DfuResult code = LaunchOperation(DfuOperation::Upgrade, *keptImage_);
        if (!Succeeded(code)) return FailLaunch(DfuOperation::Upgrade, code, log);
        // The download has only just started, so the caller has to go on polling.
        return std::nullopt;
    }
    log.Append(messages::kUpgradeSuccessful);
    keptImage_.reset();
    return true;
}

// Returns without waiting for the device. The operation stays in operation_, where polling()
// ignores it, until the next launch or the destructor ends it; a failed launch is only logged.
void DfuSession::LeaveDfuMode(updater::UpdateLog& log) {
    keptImage_.reset();
    startTime_ = NowSeconds();
    if (const DfuResult code = LaunchOperation(DfuOperation::Return, {}); !Succeeded(code)) {
        FailLaunch(DfuOperation::Return, code, log);
    }
}

DfuResult DfuSession::LaunchOperation(DfuOperation operation, DfuImage image) {
    // One operation at a time on the device: an earlier one (a return to the
    // application, which nobody polls) ends before the next starts.
    operation_.reset();
    DfuLaunch launch;
    launch.operation = operation;
    launch.devicePath = devicePaths_[selectedDevice_];
    launch.alternate = static_cast<std::uint8_t>(target_);
    launch.layout = TargetLayout();
    launch.image = std::move(image);
    return DfuOperationThread::Launch(std::move(launch), links_, operation_);
}

// Returns false in every case, so that callers can log and return in one statement. A missing
// layout is added to the report as the reason.
bool DfuSession::FailLaunch(DfuOperation operation, DfuResult code, updater::UpdateLog& log) {
    DfuOperationContext context;
    context.operation = operation;
    context.devicePath = devicePaths_[selectedDevice_];
    context.errorCode = code;
    if (!TargetLayout()) context.failure = "no memory mapping of the device's target";
    LogDfuStatus(context, log);
    return false;
}

bool DfuSession::polling() const {
    return operation_ != nullptr && operation_->operation() != DfuOperation::Return;
}

// No value comes back both when no entry has the target's alternate and when the matching entry
// has no layout.
std::optional<MemoryLayout> DfuSession::TargetLayout() const {
    for (const AlternateLayout& entry : mapping_) {
        if (entry.alternate == target_) return entry.layout;
    }
    return std::nullopt;
}

void DfuSession::LogDfuStatus(const DfuOperationContext& context, updater::UpdateLog& log) const {
    for (const std::string& entry : DfuStatusReport(target_, context)) log.Append(entry);
    if (!context.failure.empty()) LogTargetLine(context.failure, log);
}

void DfuSession::LogTargetLine(std::string_view text, updater::UpdateLog& log) const {
    log.Append(TargetLine(target_, text));
}

// Whole seconds, cut off rather than rounded: a start at 1999 ms and a poll at 2000 ms count as
// one second apart.
std::uint64_t DfuSession::NowSeconds() const { return ticks_.NowMs() / 1000; }

}  // namespace qv::dfu
