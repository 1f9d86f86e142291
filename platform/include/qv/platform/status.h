// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// How an attempt to reach or talk to an instrument ended.
//
// One status travels from the platform layer (USB backends, sockets) up
// through the transports and the device services; only the exported C
// functions turn it into the numbers their callers know (0, 1, -12 and the
// values an export returns), and the reason lines turn it into words.
#pragma once

namespace qv::platform {

enum class Status {
    Ok,
    // Reaching a device.
    NoDevice,     // nothing at that path: never there, or unplugged since
    Permission,   // the system refused access to the device node
    Busy,         // another program or driver holds the interface
    Unreachable,  // the bus itself goes nowhere (no simulator behind its socket, USB not started)
    OpenFailed,   // any other refusal
    // One transfer.
    Timeout,         // the time limit ran out; a USB transfer was cancelled and its end awaited
    Stall,           // the endpoint (or the control request) was stalled by the device
    Overflow,        // the device sent more than the transfer could take
    Disconnected,    // the device is gone, or the peer closed the connection
    TransferFailed,  // any other transfer error
    // An exchange as the instrument's protocol sees it.
    NotConnected,  // the TCP link is not set up or not connected
    ShortReply,    // the reply came, with fewer bytes than the exchange needs
    WrongReply,    // the reply answers another question
    BadArgument,   // refused before any traffic: a missing buffer, a wrong guard or channel
};

// A few words for reason lines ("timed out", "found the device gone").
const char* StatusText(Status status);

}  // namespace qv::platform
