// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_operation_thread.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "qv/dfu/dfu_descriptor_reader.h"
#include "qv/dfu/dfuse_programmer.h"

namespace qv::dfu {

namespace {

DfuDeviceResult Problem(DfuOperationRequest request, DfuResult code, DfuFault fault, std::string message) {
    DfuDeviceResult result;
    result.code = code;
    result.fault = fault;
    result.request = request;
    result.message = std::move(message);
    return result;
}

// Detach and Upload are not run by this class, and Launch turns them down with BadParameter.
bool IsLaunchable(DfuOperation operation) {
    return operation == DfuOperation::Erase || operation == DfuOperation::Upgrade ||
           operation == DfuOperation::Return;
}

const DfuAlternateSetting* FindAlternate(const DfuConfiguration& configuration, std::uint8_t alternate) {
    for (const DfuAlternateSetting& setting : configuration.alternates) {
        // The pointer leads into the configuration, which must therefore outlive it; in Work both
        // are locals of the same call.
        if (setting.alternateSetting == alternate) return &setting;
    }
    return nullptr;
}

// After a stall the device has moved to dfuERROR, which its last status
// reply does not show yet; the report must give what the device says now.
void RefreshAfterStall(DfuDevice& device, DfuDeviceResult& result) {
    if (result.ok() || result.fault != DfuFault::Stalled) return;
    DfuStatusReply reply;
    // Code, fault and message still describe the stall; just state and status are replaced, and
    // they stay as they were if this request fails too.
    if (device.GetStatus(reply).ok()) {
        result.state = reply.state;
        result.status = reply.status;
    }
}

}  // namespace

DfuResult DfuOperationThread::Launch(DfuLaunch launch, DfuEngineLinks links,
                                     std::unique_ptr<DfuOperationThread>& operation) {
    // The sector check matters for Return, which takes the address of the first sector without
    // looking again.
    const bool usable = IsLaunchable(launch.operation) && !launch.devicePath.empty() && launch.layout.has_value() &&
                        !launch.layout->sectors.empty();
    if (!usable) return DfuResult::BadParameter;
    std::unique_ptr<DfuOperationThread> started(new DfuOperationThread(std::move(launch), links));
    try {
        // The thread holds the plain pointer to the heap object, which stays the same when the
        // unique_ptr is moved below.
        started->thread_ = std::thread([op = started.get()] { op->Run(); });
    } catch (const std::system_error&) {
        return DfuResult::UnableToLaunch;
    }
    // Set only on success; a refused launch leaves the caller's pointer as it was. An operation it
    // held before is destroyed here, which stops and joins that one first.
    operation = std::move(started);
    return DfuResult::Success;
}

DfuOperationThread::DfuOperationThread(DfuLaunch launch, DfuEngineLinks links)
    : launch_(std::move(launch)), links_(links) {
    // No lock is needed yet, because the thread starts after the constructor; Status can name the
    // operation and device from the start.
    context_.operation = launch_.operation;
    context_.devicePath = launch_.devicePath;
}

// Joining here keeps the object alive for as long as Run uses it.
DfuOperationThread::~DfuOperationThread() { Stop(); }

DfuOperationContext DfuOperationThread::Status() const {
    std::lock_guard lock(mutex_);
    return context_;
}

DfuOperationContext DfuOperationThread::Stop() {
    stop_.store(true, std::memory_order_relaxed);
    // Blocks until Run has returned. A transfer or sleep under way is finished first, as
    // WaitWhileBusy looks at the flag between polls. A later call finds nothing to join and just
    // returns the final context.
    if (thread_.joinable()) thread_.join();
    return Status();
}

void DfuOperationThread::Run() {
    SetRequest(DfuOperationRequest::OpenDevice);
    platform::UsbOpenFailure why;
    const std::unique_ptr<platform::UsbDevice> usb = links_.bus.Open(launch_.devicePath, &why);
    const DfuDeviceResult result =
        usb ? Work(*usb)
            : Problem(DfuOperationRequest::OpenDevice, DfuResult::Unexpected, DfuFault::Disconnected,
                      "cannot open the DFU device " + launch_.devicePath +
                          (why.detail.empty() ? std::string() : ": " + why.detail));
    if (!result.ok()) {
        Fail(result);
        return;
    }
    // Record locks the mutex itself, so it has to come before the lock taken here.
    Record(result);
    std::lock_guard lock(mutex_);
    context_.percent = 100;
}

DfuDeviceResult DfuOperationThread::Work(platform::UsbDevice& usb) {
    SetRequest(DfuOperationRequest::GetConfigurationDescriptor);
    const DfuConfigurationResult read = ReadDfuConfiguration(usb);
    if (const auto* refusal = std::get_if<DescriptorRefusal>(&read)) {
        return Problem(DfuOperationRequest::GetConfigurationDescriptor, DfuResult::Unexpected, DfuFault::BadReply,
                       "the DFU interface is unreadable: " + refusal->reason);
    }
    const DfuConfiguration& configuration = std::get<DfuConfiguration>(read);
    const DfuAlternateSetting* alternate = FindAlternate(configuration, launch_.alternate);
    if (alternate == nullptr) {
        return Problem(DfuOperationRequest::SelectTarget, DfuResult::BadParameter, DfuFault::None,
                       "the device has no target " + std::to_string(launch_.alternate));
    }
    const std::uint16_t transferSize = configuration.functional.transferSize;
    {
        std::lock_guard lock(mutex_);
        context_.transferSize = transferSize;
    }

    DfuDeviceLimits limits = links_.limits;
    // The limits are a copy, so this operation's own stop flag does not leak into the shared
    // links.
    limits.stop = &stop_;
    DfuDevice device(usb, alternate->interfaceNumber, links_.timer, limits);
    DfuDeviceResult result = device.SelectAlternate(launch_.alternate);
    // Each step runs only if the one before succeeded, so the first failure is the one reported;
    // the refresh after them sees the result either way.
    if (result.ok()) result = PrepareDevice(device);
    if (result.ok()) result = Act(device, transferSize);
    RefreshAfterStall(device, result);
    return result;
}

DfuDeviceResult DfuOperationThread::Act(DfuDevice& device, std::uint16_t transferSize) {
    if (launch_.operation == DfuOperation::Return) {
        SetBlock(kDfuseCommandBlock, 0);
        // The first sector of the layout is taken as the place where the device shall continue
        // after leaving DFU mode.
        return device.Leave(launch_.layout->sectors.front().address);
    }
    DfuseProgrammer programmer(device, *launch_.layout, transferSize);
    programmer.SetBlockObserver([this](std::uint16_t block, std::uint32_t length) { SetBlock(block, length); });
    const DfuProgress progress = [this](unsigned percent) { SetPercent(percent); };
    return launch_.operation == DfuOperation::Erase ? programmer.Erase(launch_.image, progress)
                                                    : programmer.Download(launch_.image, progress);
}

// dfuIDLE whatever the last operation left: an error is cleared, an
// unfinished download or upload is aborted.
DfuDeviceResult DfuOperationThread::PrepareDevice(DfuDevice& device) {
    DfuStatusReply reply;
    DfuDeviceResult result = device.GetStatus(reply);
    if (!result.ok()) return result;
    if (reply.state == DfuState::Error) {
        result = device.ClearStatus();
    } else if (reply.state == DfuState::DownloadIdle || reply.state == DfuState::UploadIdle) {
        // ABORT ends an unfinished transfer but does not clear an error; that takes CLRSTATUS,
        // hence the two branches.
        result = device.Abort();
    } else {
        return reply.state == DfuState::DfuIdle
                   ? result
                   : Problem(DfuOperationRequest::GetStatus, DfuResult::BadStateMachine, DfuFault::UnexpectedState,
                             "the device is in " + std::string(DfuStateName(reply.state)) + ", not ready for DFU");
    }
    if (!result.ok()) return result;
    // Neither request above reports a state, so the device is asked again to confirm that it
    // really is in dfuIDLE.
    result = device.GetStatus(reply);
    if (result.ok() && reply.state != DfuState::DfuIdle) {
        result = Problem(DfuOperationRequest::GetStatus, DfuResult::BadStateMachine, DfuFault::UnexpectedState,
                         "the device stays in " + std::string(DfuStateName(reply.state)) + " instead of dfuIDLE");
        // Problem starts from an empty result, so the state just read is copied in for the report.
        result.state = reply.state;
        result.status = reply.status;
    }
    return result;
}

void DfuOperationThread::Record(const DfuDeviceResult& result) {
    std::lock_guard lock(mutex_);
    context_.currentRequest = result.request;
    context_.dfuState = result.state;
    context_.dfuStatus = result.status;
}

void DfuOperationThread::Fail(DfuDeviceResult result) {
    Record(result);
    std::lock_guard lock(mutex_);
    // Code and text are set under one lock, so Status does not return one without the other.
    context_.errorCode = result.code;
    context_.failure = std::move(result.message);
}

void DfuOperationThread::SetRequest(DfuOperationRequest request) {
    std::lock_guard lock(mutex_);
    context_.currentRequest = request;
}

// 100 is kept for the operation's success, seen only once nothing is left to do.
void DfuOperationThread::SetPercent(unsigned percent) {
    std::lock_guard lock(mutex_);
    // A step that reports 100 shows as 99 until Run sets the final value.
    context_.percent = static_cast<std::uint8_t>(std::min(percent, 99u));
}

void DfuOperationThread::SetBlock(std::uint16_t block, std::uint32_t length) {
    std::lock_guard lock(mutex_);
    // Return comes through here too, as its leave request is also a download. One lock covers the
    // three fields, so a reader does not see a block number with another block's length.
    context_.currentRequest = DfuOperationRequest::Download;
    context_.currentBlock = block;
    context_.currentLength = length;
}

}  // namespace qv::dfu
