// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The DFU class requests on one open DFU-mode interface, the bounded status
// polling that follows a download, and the DfuSe commands built on them.
//
// Every call returns a DfuDeviceResult. A failure carries the request in
// progress and the device's last reported state and status, so that the
// operation context (and with it the status report) shows what the device
// really said. Messages name the request and the device's answer; callers add
// what they were doing.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qv/dfu/dfu_operation_context.h"
#include "qv/dfu/dfu_protocol.h"
#include "qv/dfu/dfu_result.h"
#include "qv/dfu/dfu_status_reply.h"
#include "qv/dfu/dfu_timer.h"
#include "qv/platform/usb_bus.h"

namespace qv::dfu {

// Why a call failed, finer than the result code, for callers that must tell
// a vanished device or a time-out from the device's own error status.
enum class DfuFault {
    None,
    Transfer,         // the control transfer failed or timed out on the bus
    Stalled,          // the device stalled the request
    Disconnected,     // the device is gone
    BadReply,         // the reply had the wrong length
    DeviceStatus,     // the device reported an error status (or dfuERROR)
    UnexpectedState,  // the device ended in a state the protocol does not lead to
    TimedOut,         // the device stayed busy past the wait's limit
    Stopped,          // the caller asked the wait to end
};

struct DfuDeviceResult {
    DfuResult code = DfuResult::Success;
    DfuFault fault = DfuFault::None;
    DfuOperationRequest request{};
    // The device's last GETSTATUS reply before (or at) the failure.
    DfuState state = DfuState::DfuIdle;
    DfuStatus status = DfuStatus::Ok;
    std::string message;

    bool ok() const { return code == DfuResult::Success; }
};

struct DfuDeviceLimits {
    // Bound of one control transfer on the bus.
    unsigned transferTimeoutMs = 5000;
    // Bound of the status polling after one DfuSe command or data block; a
    // sector erase is the slowest of them.
    std::uint32_t commandLimitMs = 20000;
    // When set and true, a status wait ends at once with DfuFault::Stopped:
    // an operation being stopped must not sit out a busy device's limit.
    const std::atomic<bool>* stop = nullptr;
};

class DfuDevice {
public:
    // `device` and `timer` are not owned and must outlive this object.
    DfuDevice(platform::UsbDevice& device, std::uint8_t interfaceNumber, DfuTimer& timer = SteadyDfuTimer(),
              DfuDeviceLimits limits = {});

    // The DFU class requests, each one control transfer.
    DfuDeviceResult Detach(std::uint16_t timeoutMs);
    DfuDeviceResult Download(std::uint16_t block, std::span<const std::uint8_t> bytes);
    // At most `length` bytes of block `block` into `out` (resized to what came).
    DfuDeviceResult Upload(std::uint16_t block, std::uint16_t length, std::vector<std::uint8_t>& out);
    DfuDeviceResult GetStatus(DfuStatusReply& reply);
    DfuDeviceResult ClearStatus();
    DfuDeviceResult GetState(DfuState& state);
    DfuDeviceResult Abort();
    // The standard SET_INTERFACE request: DfuSe gives each memory (target)
    // an alternate setting of the DFU interface.
    DfuDeviceResult SelectAlternate(std::uint8_t alternate);

    // GETSTATUS, sleeping the poll time the device asks for, for as long as
    // the device is busy with a download or a manifestation, but no longer
    // than `limitMs` in all. Fails on an error status, on dfuERROR and on the
    // time limit; the final reply is in `reply`.
    DfuDeviceResult WaitWhileBusy(std::uint32_t limitMs, DfuStatusReply& reply);

    // DfuSe commands and data blocks: each is a download followed by the
    // status polling, and succeeds only in dfuDNLOAD-IDLE. A command the
    // device stalls is one its firmware does not know: DfuResult::Unsupported.
    DfuDeviceResult SetAddress(std::uint32_t address);
    DfuDeviceResult EraseSector(std::uint32_t sectorAddress);
    // `address`, when given, is where the block lands; failures name it.
    DfuDeviceResult WriteBlock(std::uint16_t blockNumber, std::span<const std::uint8_t> bytes,
                               std::optional<std::uint32_t> address = std::nullopt);
    // Back to the application at `address`: set the address, a zero-length
    // download, and the GETSTATUS that starts the manifestation. The device
    // may reset and vanish along the way, which counts as success.
    DfuDeviceResult Leave(std::uint32_t address);

    // The last GETSTATUS reply seen.
    const DfuStatusReply& LastReply() const { return lastReply_; }

private:
    platform::UsbTransferResult Transfer(DfuRequest request, std::uint16_t value, std::uint8_t* data,
                                         std::uint16_t length);
    DfuDeviceResult Success(DfuOperationRequest request) const;
    DfuDeviceResult Failure(DfuOperationRequest request, DfuResult code, DfuFault fault, std::string message) const;
    DfuDeviceResult TransferFailure(DfuRequest request, platform::Status status) const;
    DfuDeviceResult TransferFailure(DfuOperationRequest request, std::string_view name,
                                    platform::Status status) const;
    bool StopRequested() const;
    DfuDeviceResult RunCommand(std::uint16_t block, std::span<const std::uint8_t> bytes);

    platform::UsbDevice& device_;
    std::uint8_t interface_;
    DfuTimer& timer_;
    DfuDeviceLimits limits_;
    DfuStatusReply lastReply_{DfuStatus::Ok, 0, DfuState::DfuIdle, 0};
};

}  // namespace qv::dfu
