// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a Win32 error means to the USB seam.
#pragma once

#include <string>

#include "qv/platform/status.h"
#include "usb_win_calls.h"

namespace qv::platform {

// The status of a transfer that ended with `error`. WinUSB reports a stalled
// endpoint as a general failure and an unplugged device as a command the
// device does not know.
Status WinTransferStatus(Win32Error error);

// The status of an open that CreateFile or WinUSB refused with `error`. A
// device interface that another handle holds exclusively is refused with
// "access denied", so that is Busy, not Permission.
Status WinOpenStatus(Win32Error error);

// "<call>: <the system's words> (error N)", for reason lines.
std::string WinCallFailureText(WindowsUsbCalls& calls, const char* call, Win32Error error);

}  // namespace qv::platform
