// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The one road from every service to an instrument.
//
// A command is: build the request in a zeroed 64-byte buffer, SendRequest, and
// for a query ReadReply (capacity 64). The device's connectionType picks the
// transport: USB (0) or the device's TcpLink (anything else).
//
//   SendRequest  USB: Ok with the bytes written, or why the open or a chunk
//                     failed.
//                TCP: Ok with the bytes handed to the socket, or why not
//                     (NotConnected when the link is not set up: then nothing
//                     is sent and bytes[0] is kept). Over TCP bytes[0] becomes
//                     0x55.
//   ReadReply    Ok with the bytes received, or why not.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"
#include "transport/reason_line.h"
#include "transport/transfer.h"

namespace qv::hard {

Transfer SendRequest(Device& device, std::uint8_t* bytes, std::uint32_t length);
Transfer ReadReply(Device& device, std::uint8_t* buffer, std::uint32_t capacity);

// The road a device's traffic takes, for its reason lines.
Road RoadOf(const Device& device);
// What an exchange makes of a reply `got`: Ok with at least `wanted` bytes,
// else why not; a short reply writes its reason line here (a failed transfer
// has written its own).
Status ReplyNeeds(const Device& device, const Transfer& got, std::uint32_t wanted);

}  // namespace qv::hard
