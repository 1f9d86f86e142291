// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "sim_usb_device.h"

#include <algorithm>
#include <vector>

namespace qv::dfu::test {
namespace {

// Lets code that talks to a platform USB device drive a simulated one. Control transfers are
// translated to the simulator's setup and status types and back, while bulk transfers just fail.
// Any status without a counterpart of its own becomes TransferFailed.
platform::Status ToUsbStatus(sim::BusStatus status) {
    switch (status) {
        case sim::BusStatus::Ok: return platform::Status::Ok;
        case sim::BusStatus::Timeout: return platform::Status::Timeout;
        case sim::BusStatus::Stall: return platform::Status::Stall;
        case sim::BusStatus::Disconnected: return platform::Status::Disconnected;
        case sim::BusStatus::Failed: break;
    }
    return platform::Status::TransferFailed;
}

}  // namespace

platform::UsbTransferResult SimUsbDevice::BulkWrite(const std::uint8_t*, std::size_t, unsigned) {
    return {platform::Status::TransferFailed};
}

platform::UsbTransferResult SimUsbDevice::BulkRead(std::uint8_t*, std::size_t, unsigned) {
    return {platform::Status::TransferFailed};
}

platform::UsbTransferResult SimUsbDevice::Control(const platform::UsbControlSetup& setup, std::uint8_t* data,
                                                  std::uint16_t length, unsigned timeoutMs) {
    // Counts attempts, so transfers that fail are included.
    ++controlCount;
    // Bit 7 of the request type is the direction in USB: 0xA1 reads from the device, 0x21 writes
    // to it.
    const bool in = (setup.requestType & 0x80) != 0;
    sim::ControlSetup simSetup{setup.requestType, setup.request, setup.value, setup.index, length};
    std::vector<std::uint8_t> buffer;
    if (!in && data != nullptr) buffer.assign(data, data + length);
    const sim::BusStatus status = device_.Control(simSetup, timeoutMs, &buffer);
    if (status != sim::BusStatus::Ok) return {ToUsbStatus(status), 0};
    if (!in) return {platform::Status::Ok, length};
    // The simulator may fill in more or less than was asked: 8 bytes for a length of 6 are cut to
    // 6, and 4 are reported as 4.
    const std::size_t got = std::min<std::size_t>(buffer.size(), length);
    std::copy_n(buffer.begin(), got, data);
    return {platform::Status::Ok, got};
}

}  // namespace qv::dfu::test
