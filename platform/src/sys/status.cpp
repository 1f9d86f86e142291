// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/status.h"

namespace qv::platform {

// Turns a Status into a verb phrase that a caller can put after the name of an operation, as in "X
// timed out". The strings are literals, so the pointer stays valid and needs no freeing.
const char* StatusText(Status status) {
    switch (status) {
        case Status::Ok: return "succeeded";
        case Status::NoDevice: return "found no device";
        case Status::Permission: return "was refused permission";
        case Status::Busy: return "found the device busy";
        case Status::Unreachable: return "reached no bus";
        case Status::OpenFailed: return "could not open the device";
        case Status::Timeout: return "timed out";
        case Status::Stall: return "was stalled by the device";
        case Status::Overflow: return "got more bytes than it asked for";
        case Status::Disconnected: return "found the device gone";
        case Status::TransferFailed: return "failed";
        case Status::NotConnected: return "found the link not connected";
        case Status::ShortReply: return "got a short reply";
        case Status::WrongReply: return "got the reply to another question";
        case Status::BadArgument: return "was refused a bad argument";
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new enumerator lacks its text.
    return "failed";
}

}  // namespace qv::platform
