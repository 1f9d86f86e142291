// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "core/connection.h"

#include <cstring>

#include "transport/usb_transport.h"

namespace qv::hard {

Status ConnectDevice(Device& device) {
    if (device.connectionType != kConnectionUsb) {
        return device.link.Connect();
    }
    const Status opened = UsbOpen(device);
    // Runs after a failed open too; the status is saved first, so the caller still gets the open's
    // result.
    UsbClose(device);
    return opened;
}

std::int16_t ConnectionType(Device& device, std::uint16_t type, std::uint16_t set) {
    if (set == 0) {
        return static_cast<std::int16_t>(device.connectionType);
    }
    device.connectionType = type != 0 ? kConnectionTcp : kConnectionUsb;
    return 1;
}

Outcome<std::int32_t> CopyDevicePath(const Device& device, char* out) {
    if (out == nullptr) {
        return Failed(Status::BadArgument);
    }
    // The scan stops at 511 characters, so the NUL lands at out[511] at the latest, inside a
    // 512-byte buffer.
    const std::size_t length = strnlen(device.devicePath, kDevicePathCapacity - 1);
    std::memcpy(out, device.devicePath, length);
    out[length] = '\0';
    return static_cast<std::int32_t>(length);
}

}  // namespace qv::hard
