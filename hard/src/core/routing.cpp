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

Road RoadOf(const Device& device) { return device.connectionType == kConnectionUsb ? Road::Usb : Road::Tcp; }

Status ReplyNeeds(const Device& device, const Transfer& got, std::uint32_t wanted) {
    const Status status = got.Needs(wanted);
    if (status == Status::ShortReply) {
        ReasonLine(device.index(), RoadOf(device), "reply %u bytes, expected %u", static_cast<unsigned>(got.bytes),
                   static_cast<unsigned>(wanted));
    }
    return status;
}

}  // namespace qv::hard
