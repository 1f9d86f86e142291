// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The concrete USB bus backends behind `ActiveUsbBus()` (usb_bus.h). Callers
// normally use ActiveUsbBus(); these are for the selection code and for tests
// of a backend itself.
#pragma once

#include "qv/platform/usb_bus.h"

namespace qv::platform {

// The libusb backend (one process-wide instance, created on first use). On a
// machine without USB access it lists nothing and opens nothing.
UsbBus& LibusbBus();

#ifdef _WIN32
// The Windows backend (one process-wide instance): SetupAPI lists, the
// instrument's own driver or WinUSB carries the transfers.
UsbBus& WindowsUsbBus();
#endif

}  // namespace qv::platform
