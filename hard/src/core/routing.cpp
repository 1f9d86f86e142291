// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "core/routing.h"

#include "transport/usb_transport.h"

namespace qv::hard {

Transfer SendRequest(Device& device, std::uint8_t* bytes, std::uint32_t length) {
    if (device.connectionType != kConnectionUsb) {
        return device.link.Send(bytes, length);
    }
    return UsbWrite(device, bytes, length);
}

Transfer ReadReply(Device& device, std::uint8_t* buffer, std::uint32_t capacity) {
    if (device.connectionType != kConnectionUsb) {
        return device.link.Receive(buffer, capacity);
    }
    return UsbRead(device, buffer, capacity);
}

}  // namespace qv::hard
