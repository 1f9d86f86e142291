// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One DFU operation (the erase phase, the download phase, or the return to
// the application) running on a thread of its own against the device at a
// path. The caller sees it only through Status() and Stop(), which copy its
// operation context; the context's percent reaches 100 only once the
// operation has succeeded, and its error code turns from success to a
// failure code when it fails.
//
// Each operation opens the device afresh, reads its DFU interface, selects
// the target's alternate setting and brings the device to dfuIDLE before its
// own work, so it does not depend on what an earlier one left behind.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "qv/dfu/dfu_device.h"
#include "qv/dfu/dfu_operation_context.h"
#include "qv/dfu/dfu_timer.h"
#include "qv/dfu/dfuse_file.h"
#include "qv/dfu/memory_layout.h"
#include "qv/platform/usb_bus.h"

namespace qv::dfu {

struct DfuLaunch {
    // Erase, Upgrade (the download phase) or Return; the others are refused.
    DfuOperation operation = DfuOperation::Erase;
    std::string devicePath;
    std::uint8_t alternate = 0;  // the target
    // The target's memory: what may be erased and written, and (its first
    // sector) where the application starts. Required.
    std::optional<MemoryLayout> layout;
    // Erase clears the sectors the image touches, Upgrade writes it; Return
    // does not look at it.
    DfuImage image;
};

// What an operation runs with; the bus and the timer are not owned and must
// outlive every operation launched with them. The timer must be usable from
// two threads.
struct DfuEngineLinks {
    platform::UsbBus& bus;
    DfuTimer& timer;
    DfuDeviceLimits limits = {};
};

class DfuOperationThread {
public:
    // Starts `launch` and puts the running operation in `operation`. On
    // failure nothing runs: BadParameter for an operation, a path or a
    // layout that cannot be worked with, UnableToLaunch when no thread
    // could be started.
    static DfuResult Launch(DfuLaunch launch, DfuEngineLinks links, std::unique_ptr<DfuOperationThread>& operation);

    // Stops the operation if it still runs.
    ~DfuOperationThread();
    DfuOperationThread(const DfuOperationThread&) = delete;
    DfuOperationThread& operator=(const DfuOperationThread&) = delete;

    // A copy of the context as it is now. Any thread.
    DfuOperationContext Status() const;
    // Ends the operation (a device wait in progress gives up at once, a
    // transfer in progress runs to its own time limit), waits for its thread
    // and returns the last context. Calling it again returns the same.
    DfuOperationContext Stop();

    // The operation launched; fixed for the object's life. Any thread.
    DfuOperation operation() const { return launch_.operation; }

private:
    DfuOperationThread(DfuLaunch launch, DfuEngineLinks links);
    void Run();
    DfuDeviceResult Work(platform::UsbDevice& usb);
    DfuDeviceResult PrepareDevice(DfuDevice& device);
    // The operation's own work on the prepared device.
    DfuDeviceResult Act(DfuDevice& device, std::uint16_t transferSize);
    void Record(const DfuDeviceResult& result);
    void Fail(DfuDeviceResult result);
    void SetRequest(DfuOperationRequest request);
    void SetPercent(unsigned percent);
    void SetBlock(std::uint16_t block, std::uint32_t length);

    DfuLaunch launch_;
    DfuEngineLinks links_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    DfuOperationContext context_;
    std::thread thread_;
};

}  // namespace qv::dfu
