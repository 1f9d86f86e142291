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
#include <functional>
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

// The bounds of the status polling, sized for real parts: a 1 MiB flash
// part of this class erases a 128 KiB sector in 1 to 2 s (4 s at 8-bit
// parallelism) and programs a 4 KiB block in well under 0.1 s; the whole
// 1 MiB erases in up to 32 s, more than the poll time some ROMs announce
// for it.
inline constexpr std::uint32_t kDfuCommandLimitMs = 20000;
inline constexpr std::uint32_t kDfuMassEraseLimitMs = 60000;
// Some ROM boot loaders announce a poll time shorter than their work and
// stall a status request that comes while they are still busy. So many
// stalls in one wait are taken as "still busy"; one more ends the wait.
inline constexpr unsigned kDfuBusyStallsTolerated = 3;
// After such a stall the next status request waits at least this long.
inline constexpr std::uint32_t kDfuStalledStatusRetryMs = 100;
// A wait on a busy device sleeps in slices of at most this long, so that its
// observer sees the time go by (a progress bar moves through a long erase)
// and a stop ends it at once.
inline constexpr std::uint32_t kDfuBusySliceMs = 100;

struct DfuDeviceLimits {
    // Bound of one control transfer on the bus.
    unsigned transferTimeoutMs = 5000;
    // Bound of the status polling after one DfuSe command, data block or
    // sector erase.
    std::uint32_t commandLimitMs = kDfuCommandLimitMs;
    // When set and true, a status wait ends at once with DfuFault::Stopped:
    // an operation being stopped must not sit out a busy device's limit.
    const std::atomic<bool>* stop = nullptr;
    // Bound of the status polling after a mass erase.
    std::uint32_t massEraseLimitMs = kDfuMassEraseLimitMs;
};

// Told, while a wait sits out a busy device, how long it has waited so far
// and the poll time the device announced first (0 before it has).
using DfuBusyObserver = std::function<void(std::uint32_t elapsedMs, std::uint32_t announcedMs)>;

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
    // than `limitMs` in all. Up to kDfuBusyStallsTolerated stalled status
    // requests are asked again. Fails on an error status, on dfuERROR, on
    // one stall more and on the time limit; the final reply is in `reply`.
    // `observer` is told the time waited after each slice of sleep.
    DfuDeviceResult WaitWhileBusy(std::uint32_t limitMs, DfuStatusReply& reply,
                                  const DfuBusyObserver& observer = {});

    // DfuSe commands and data blocks: each is a download followed by the
    // status polling, and succeeds only in dfuDNLOAD-IDLE. A command the
    // device stalls is one its firmware does not know: DfuResult::Unsupported.
    DfuDeviceResult SetAddress(std::uint32_t address);
    DfuDeviceResult EraseSector(std::uint32_t sectorAddress, const DfuBusyObserver& observer = {});
    // The erase command without an address: the whole memory of the target,
    // bounded by the limits' massEraseLimitMs. The upgrade erases sector by
    // sector and never sends it.
    DfuDeviceResult MassErase(const DfuBusyObserver& observer = {});
    // `address`, when given, is where the block lands; failures name it.
    DfuDeviceResult WriteBlock(std::uint16_t blockNumber, std::span<const std::uint8_t> bytes,
                               std::optional<std::uint32_t> address = std::nullopt);
    // Back to the application at `address`: set the address, a zero-length
    // download, and the GETSTATUS that starts the manifestation. The device
    // may reset and vanish along the way, which counts as success: gone at
    // the download, or at that GETSTATUS gone, stalled (the pipe error of a
    // device resetting mid-request) or failed on the bus.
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
    DfuDeviceResult RunCommand(std::uint16_t block, std::span<const std::uint8_t> bytes,
                               std::uint32_t limitMs, const DfuBusyObserver& observer = {});
    // Sleeps `ms` in slices, telling `observer` the time since `start`;
    // returns early when a stop is requested.
    void SleepWatched(std::uint32_t ms, std::uint64_t start, std::uint32_t announcedMs,
                      const DfuBusyObserver& observer);

    platform::UsbDevice& device_;
    std::uint8_t interface_;
    DfuTimer& timer_;
    DfuDeviceLimits limits_;
    DfuStatusReply lastReply_{DfuStatus::Ok, 0, DfuState::DfuIdle, 0};
};

}  // namespace qv::dfu
