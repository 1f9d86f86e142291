// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_device.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "hex_text.h"
#include "qv/dfu/dfu_log_lines.h"

namespace qv::dfu {

namespace {

// bmRequestType of the DFU class requests: class, interface recipient.
constexpr std::uint8_t kHostToInterface = 0x21;
constexpr std::uint8_t kInterfaceToHost = 0xA1;
// The standard SET_INTERFACE request (interface recipient, host to device).
constexpr std::uint8_t kStandardToInterface = 0x01;
constexpr std::uint8_t kSetInterfaceRequest = 0x0B;

// A device that asks for no wait while busy is still given one: on a clock
// that only moves when slept, a zero wait would poll forever.
constexpr std::uint32_t kMinimumPollMs = 1;

// Decides the direction bit of the request type in Transfer; these three requests have a data
// stage that the device fills.
bool IsDeviceToHost(DfuRequest request) {
    return request == DfuRequest::Upload || request == DfuRequest::GetStatus || request == DfuRequest::GetState;
}

DfuOperationRequest OperationRequestOf(DfuRequest request) {
    switch (request) {
        case DfuRequest::Detach: return DfuOperationRequest::Detach;
        case DfuRequest::Download: return DfuOperationRequest::Download;
        case DfuRequest::Upload: return DfuOperationRequest::Upload;
        case DfuRequest::GetStatus: return DfuOperationRequest::GetStatus;
        case DfuRequest::ClearStatus: return DfuOperationRequest::ClearStatus;
        case DfuRequest::GetState: return DfuOperationRequest::GetState;
        case DfuRequest::Abort: return DfuOperationRequest::Abort;
    }
    // Reached just for a value without a case above, so that the function still returns something.
    return DfuOperationRequest::GetStatus;
}

// The device is working on a download or a manifestation and will answer
// the next GETSTATUS after the poll time.
bool IsBusy(DfuState state) {
    // DownloadIdle and ManifestWaitReset are left out on purpose: in those the device waits for
    // the host, and polling on would not change them.
    return state == DfuState::DownloadSync || state == DfuState::DownloadBusy || state == DfuState::ManifestSync ||
           state == DfuState::Manifest;
}

// What a host sees of a device that resets while it asks: gone, a pipe
// error (stall), or a transfer that fails on the bus.
bool IsResetMidRequest(DfuFault fault) {
    return fault == DfuFault::Disconnected || fault == DfuFault::Stalled || fault == DfuFault::Transfer;
}

bool IsManifesting(DfuState state) {
    // Unlike IsBusy this includes ManifestWaitReset, because Leave has reached its goal there as
    // well.
    return state == DfuState::ManifestSync || state == DfuState::Manifest || state == DfuState::ManifestWaitReset;
}

std::string StateText(DfuState state) {
    const std::string_view name = DfuStateName(state);
    // GetState casts the raw byte to DfuState, so a value without a name can arrive here and is
    // shown as a number.
    return name.empty() ? "unknown state " + HexText(static_cast<std::uint8_t>(state), 2) : std::string(name);
}

std::string StatusText(DfuStatus status) {
    const std::string_view name = DfuStatusName(status);
    return name.empty() ? "unknown status " + HexText(static_cast<std::uint8_t>(status), 2) : std::string(name);
}

std::string TransferProblem(platform::Status status, unsigned timeoutMs) {
    switch (status) {
        case platform::Status::Timeout: return "timed out after " + std::to_string(timeoutMs) + " ms";
        case platform::Status::Stall: return "stalled by the device";
        case platform::Status::Disconnected: return "device disconnected";
        case platform::Status::Overflow: return "the device sent more bytes than were asked for";
        default: break;
    }
    return "transfer failed";
}

DfuDeviceResult WithContext(DfuDeviceResult result, const std::string& what) {
    // Only the message changes; code, fault and state stay, so callers can still decide by them. A
    // timed out SET_INTERFACE, for example, would read "cannot <what>: SET_INTERFACE 1 timed out
    // after 500 ms" with a 500 ms limit.
    if (!result.ok()) result.message = "cannot " + what + ": " + result.message;
    return result;
}

}  // namespace

DfuDevice::DfuDevice(platform::UsbDevice& device, std::uint8_t interfaceNumber, DfuTimer& timer,
                     DfuDeviceLimits limits)
    : device_(device), interface_(interfaceNumber), timer_(timer), limits_(limits) {}

platform::UsbTransferResult DfuDevice::Transfer(DfuRequest request, std::uint16_t value, std::uint8_t* data,
                                                std::uint16_t length) {
    platform::UsbControlSetup setup;
    setup.requestType = IsDeviceToHost(request) ? kInterfaceToHost : kHostToInterface;
    setup.request = static_cast<std::uint8_t>(request);
    setup.value = value;
    // Class requests to an interface carry its number in the index field, which is how the device
    // knows which interface is meant.
    setup.index = interface_;
    return device_.Control(setup, data, length, limits_.transferTimeoutMs);
}

// State and status are those of the last decoded reply. After a Download, the result therefore
// still shows what the device said before it, until the next GetStatus.
DfuDeviceResult DfuDevice::Success(DfuOperationRequest request) const {
    DfuDeviceResult result;
    result.request = request;
    result.state = lastReply_.state;
    result.status = lastReply_.status;
    return result;
}

DfuDeviceResult DfuDevice::Failure(DfuOperationRequest request, DfuResult code, DfuFault fault,
                                   std::string message) const {
    // Starting from Success fills in the last known state and status, so a failure report has them
    // too.
    DfuDeviceResult result = Success(request);
    result.code = code;
    result.fault = fault;
    result.message = std::move(message);
    return result;
}

DfuDeviceResult DfuDevice::TransferFailure(DfuRequest request, platform::Status status) const {
    return TransferFailure(OperationRequestOf(request), DfuRequestName(request), status);
}

// Takes the name as text because SET_INTERFACE is a standard request and has no DfuRequest value.
DfuDeviceResult DfuDevice::TransferFailure(DfuOperationRequest request, std::string_view name,
                                           platform::Status status) const {
    DfuFault fault = DfuFault::Transfer;
    // A stalled request is the device's refusal; the rest is the bus.
    DfuResult code = DfuResult::Unexpected;
    if (status == platform::Status::Stall) {
        fault = DfuFault::Stalled;
        code = DfuResult::DeviceError;
    } else if (status == platform::Status::Disconnected) {
        // The code stays Unexpected, but the separate fault matters: Leave takes a disconnect
        // after its last download as success.
        fault = DfuFault::Disconnected;
    }
    return Failure(request, code, fault, std::string(name) + " " + TransferProblem(status, limits_.transferTimeoutMs));
}

DfuDeviceResult DfuDevice::Detach(std::uint16_t timeoutMs) {
    // The timeout travels in the value field, so the request has no data stage.
    const auto transfer = Transfer(DfuRequest::Detach, timeoutMs, nullptr, 0);
    if (!transfer.ok()) return TransferFailure(DfuRequest::Detach, transfer.status);
    return Success(DfuOperationRequest::Detach);
}

DfuDeviceResult DfuDevice::Download(std::uint16_t block, std::span<const std::uint8_t> bytes) {
    // The check must come before the cast to 16 bits. A block of 65536 bytes would turn into
    // length 0, and an empty download is what Leave sends to end DFU mode.
    if (bytes.size() > UINT16_MAX) {
        return Failure(DfuOperationRequest::Download, DfuResult::BadParameter, DfuFault::None,
                       "DFU_DNLOAD block larger than 65535 bytes");
    }
    // The seam's data pointer is not const for either direction.
    std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
    const auto transfer = Transfer(DfuRequest::Download, block, payload.empty() ? nullptr : payload.data(),
                                   static_cast<std::uint16_t>(payload.size()));
    if (!transfer.ok()) return TransferFailure(DfuRequest::Download, transfer.status);
    // Success means that the device took the bytes, not that it has finished with them; RunCommand
    // polls for that.
    return Success(DfuOperationRequest::Download);
}

DfuDeviceResult DfuDevice::Upload(std::uint16_t block, std::uint16_t length, std::vector<std::uint8_t>& out) {
    // The buffer has to have its full size before the transfer and is cut afterwards to what
    // arrived. Asking for 2048 bytes and getting 100 is a success with 100 bytes in out; a failed
    // transfer leaves out empty.
    out.assign(length, 0);
    const auto transfer = Transfer(DfuRequest::Upload, block, out.empty() ? nullptr : out.data(), length);
    if (!transfer.ok()) {
        out.clear();
        return TransferFailure(DfuRequest::Upload, transfer.status);
    }
    out.resize(std::min<std::size_t>(transfer.bytes, length));
    return Success(DfuOperationRequest::Upload);
}

DfuDeviceResult DfuDevice::GetStatus(DfuStatusReply& reply) {
    std::array<std::uint8_t, kStatusReplyLength> bytes{};
    const auto transfer = Transfer(DfuRequest::GetStatus, 0, bytes.data(), kStatusReplyLength);
    if (!transfer.ok()) return TransferFailure(DfuRequest::GetStatus, transfer.status);
    // A reply that fails to decode returns before lastReply_ and the caller's reply are written,
    // so both keep their earlier values.
    const auto decoded = DecodeStatusReply(std::span(bytes).first(std::min(transfer.bytes, bytes.size())));
    if (!decoded) {
        return Failure(DfuOperationRequest::GetStatus, DfuResult::BadStateMachine, DfuFault::BadReply,
                       "DFU_GETSTATUS reply of " + std::to_string(transfer.bytes) + " bytes instead of 6");
    }
    lastReply_ = *decoded;
    reply = *decoded;
    return Success(DfuOperationRequest::GetStatus);
}

// The device sends no state back, so lastReply_ still shows the old error afterwards; call
// GetStatus to see the new state.
DfuDeviceResult DfuDevice::ClearStatus() {
    const auto transfer = Transfer(DfuRequest::ClearStatus, 0, nullptr, 0);
    if (!transfer.ok()) {
        return TransferFailure(DfuRequest::ClearStatus, transfer.status);
    }
    return Success(DfuOperationRequest::ClearStatus);
}

DfuDeviceResult DfuDevice::GetState(DfuState& state) {
    std::uint8_t byte = 0;
    const auto transfer = Transfer(DfuRequest::GetState, 0, &byte, 1);
    if (!transfer.ok()) return TransferFailure(DfuRequest::GetState, transfer.status);
    if (transfer.bytes != 1) {
        return Failure(DfuOperationRequest::GetState, DfuResult::BadStateMachine, DfuFault::BadReply,
                       "DFU_GETSTATE reply of " + std::to_string(transfer.bytes) + " bytes instead of 1");
    }
    state = static_cast<DfuState>(byte);
    // GETSTATE says nothing about the status, so lastReply_.status stays as the last GetStatus
    // left it.
    lastReply_.state = state;
    return Success(DfuOperationRequest::GetState);
}

DfuDeviceResult DfuDevice::Abort() {
    const auto transfer = Transfer(DfuRequest::Abort, 0, nullptr, 0);
    if (!transfer.ok()) return TransferFailure(DfuRequest::Abort, transfer.status);
    return Success(DfuOperationRequest::Abort);
}

DfuDeviceResult DfuDevice::SelectAlternate(std::uint8_t alternate) {
    platform::UsbControlSetup setup;
    // Built by hand instead of through Transfer, which sets the class request types; here the
    // value field carries the alternate and the index field the interface.
    setup.requestType = kStandardToInterface;
    setup.request = kSetInterfaceRequest;
    setup.value = alternate;
    setup.index = interface_;
    const auto transfer = device_.Control(setup, nullptr, 0, limits_.transferTimeoutMs);
    if (!transfer.ok()) {
        return TransferFailure(DfuOperationRequest::SelectTarget, "SET_INTERFACE " + std::to_string(alternate),
                               transfer.status);
    }
    return Success(DfuOperationRequest::SelectTarget);
}

bool DfuDevice::StopRequested() const {
    // A null pointer means that the wait cannot be stopped. Relaxed order is enough because no
    // other data is passed along with the flag.
    return limits_.stop != nullptr && limits_.stop->load(std::memory_order_relaxed);
}

void DfuDevice::SleepWatched(std::uint32_t ms, std::uint64_t start, std::uint32_t announcedMs,
                             const DfuBusyObserver& observer) {
    for (std::uint32_t slept = 0; slept < ms && !StopRequested();) {
        const std::uint32_t slice = std::min(ms - slept, kDfuBusySliceMs);
        timer_.SleepMs(slice);
        slept += slice;
        if (observer) observer(static_cast<std::uint32_t>(timer_.NowMs() - start), announcedMs);
    }
}

DfuDeviceResult DfuDevice::WaitWhileBusy(std::uint32_t limitMs, DfuStatusReply& reply,
                                         const DfuBusyObserver& observer) {
    const std::uint64_t start = timer_.NowMs();
    unsigned stalls = 0;
    std::uint32_t announcedMs = 0;
    std::uint32_t waitMs = kMinimumPollMs;
    for (;;) {
        if (StopRequested()) {
            return Failure(DfuOperationRequest::GetStatus, DfuResult::Unexpected, DfuFault::Stopped,
                           "the wait for the device was stopped");
        }
        DfuDeviceResult polled = GetStatus(reply);
        const bool stalled = polled.fault == DfuFault::Stalled;
        if (stalled && stalls < kDfuBusyStallsTolerated) {
            // Taken as "still busy": asked again after the poll time, or a
            // moment when the device announced none worth waiting for.
            ++stalls;
            waitMs = std::max(waitMs, kDfuStalledStatusRetryMs);
        } else if (stalled) {
            polled.message = BusyStallsText(stalls + 1, kDfuBusyStallsTolerated);
            return polled;
        } else if (!polled.ok()) {
            return polled;
        } else if (reply.status != DfuStatus::Ok || reply.state == DfuState::Error) {
            return Failure(DfuOperationRequest::GetStatus, DfuResult::DeviceError, DfuFault::DeviceStatus,
                           "device reports " + StateText(reply.state) + "/" + StatusText(reply.status));
        } else if (!IsBusy(reply.state)) {
            return Success(DfuOperationRequest::GetStatus);
        } else {
            waitMs = std::max(reply.pollTimeoutMs, kMinimumPollMs);
            if (announcedMs == 0) announcedMs = reply.pollTimeoutMs;
        }
        const std::uint64_t elapsed = timer_.NowMs() - start;
        if (elapsed >= limitMs) {
            return Failure(DfuOperationRequest::GetStatus, DfuResult::Unexpected, DfuFault::TimedOut,
                           "device still in " + StateText(lastReply_.state) + " after " + std::to_string(elapsed) +
                               " ms");
        }
        const std::uint64_t remaining = limitMs - elapsed;
        // A stop during the sleep is seen at the top of the loop.
        SleepWatched(static_cast<std::uint32_t>(std::min<std::uint64_t>(waitMs, remaining)), start, announcedMs,
                     observer);
    }
}

// What went wrong, without what the caller was doing: callers name that only
// on failure, so the many blocks that succeed build no message.
DfuDeviceResult DfuDevice::RunCommand(std::uint16_t block, std::span<const std::uint8_t> bytes,
                                      std::uint32_t limitMs, const DfuBusyObserver& observer) {
    if (DfuDeviceResult sent = Download(block, bytes); !sent.ok()) {
        if (block == kDfuseCommandBlock && sent.fault == DfuFault::Stalled) {
            sent.code = DfuResult::Unsupported;
            sent.message = "the firmware refuses the command: " + sent.message;
        }
        return sent;
    }
    DfuStatusReply reply;
    if (DfuDeviceResult waited = WaitWhileBusy(limitMs, reply, observer); !waited.ok()) return waited;
    if (reply.state != DfuState::DownloadIdle) {
        return Failure(DfuOperationRequest::GetStatus, DfuResult::BadStateMachine, DfuFault::UnexpectedState,
                       "device in " + StateText(reply.state) + " instead of " + StateText(DfuState::DownloadIdle));
    }
    return Success(DfuOperationRequest::Download);
}

DfuDeviceResult DfuDevice::SetAddress(std::uint32_t address) {
    DfuDeviceResult result =
        RunCommand(kDfuseCommandBlock, SetAddressPointerCommand(address), limits_.commandLimitMs);
    if (!result.ok()) result = WithContext(std::move(result), "set address " + HexText(address, 8));
    return result;
}

DfuDeviceResult DfuDevice::EraseSector(std::uint32_t sectorAddress, const DfuBusyObserver& observer) {
    DfuDeviceResult result =
        RunCommand(kDfuseCommandBlock, EraseSectorCommand(sectorAddress), limits_.commandLimitMs, observer);
    if (!result.ok()) result = WithContext(std::move(result), "erase the sector at " + HexText(sectorAddress, 8));
    return result;
}

DfuDeviceResult DfuDevice::MassErase(const DfuBusyObserver& observer) {
    DfuDeviceResult result = RunCommand(kDfuseCommandBlock, MassEraseCommand(), limits_.massEraseLimitMs, observer);
    if (!result.ok()) result = WithContext(std::move(result), "erase the whole memory");
    return result;
}

DfuDeviceResult DfuDevice::WriteBlock(std::uint16_t blockNumber, std::span<const std::uint8_t> bytes,
                                      std::optional<std::uint32_t> address) {
    DfuDeviceResult result = RunCommand(blockNumber, bytes, limits_.commandLimitMs);
    if (!result.ok()) {
        std::string what = "write block " + std::to_string(blockNumber);
        if (address) what += " at " + HexText(*address, 8);
        result = WithContext(std::move(result), what);
    }
    return result;
}

DfuDeviceResult DfuDevice::Leave(std::uint32_t address) {
    const std::string what = "leave DFU mode for " + HexText(address, 8);
    if (DfuDeviceResult set = SetAddress(address); !set.ok()) return set;
    // The device may reset as soon as it has what it needs: gone is done.
    DfuDeviceResult sent = Download(kDfuseCommandBlock, {});
    if (sent.fault == DfuFault::Disconnected) return Success(DfuOperationRequest::Download);
    if (!sent.ok()) return WithContext(sent, what);
    DfuStatusReply reply;
    DfuDeviceResult polled = GetStatus(reply);
    if (IsResetMidRequest(polled.fault)) return Success(DfuOperationRequest::GetStatus);
    if (!polled.ok()) return WithContext(polled, what);
    if (reply.status != DfuStatus::Ok || reply.state == DfuState::Error) {
        return WithContext(Failure(DfuOperationRequest::GetStatus, DfuResult::DeviceError, DfuFault::DeviceStatus,
                                   "device reports " + StateText(reply.state) + "/" + StatusText(reply.status)),
                           what);
    }
    if (!IsManifesting(reply.state)) {
        return WithContext(Failure(DfuOperationRequest::GetStatus, DfuResult::BadStateMachine,
                                   DfuFault::UnexpectedState,
                                   "device in " + StateText(reply.state) + " instead of manifesting"),
                           what);
    }
    return Success(DfuOperationRequest::GetStatus);
}

}  // namespace qv::dfu
