// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The Windows backend of the USB seam, over the system calls it is given.
//
// Listing: SetupAPI's present interfaces of the device interface class (the
// instrument's, or the DFU one); an instrument's path must carry the
// hardware-id text, compared case-sensitively as Windows writes it.
//
// Opening: CreateFile, overlapped, for every open. Which road the device
// then takes is told by the driver service bound to its device node: WinUSB
// gives the WinUSB road (WinUsb_Initialize on the same handle), any other
// service is the instrument's own driver and gives the file road. The
// service is read while listing and kept per path, so the open that every
// transfer makes costs no SetupAPI walk; a path never listed is looked up
// alone. Only an instrument takes the file road: a DFU interface needs
// control transfers, which only WinUSB carries here.
#pragma once

#include <memory>
#include <string>

#include "qv/platform/usb_bus.h"
#include "usb_win_calls.h"

namespace qv::platform {

inline constexpr const char* kWinInstrumentHardwareId = "vid_0483&pid_7a10";

enum class WinUsbRoad { InstrumentDriver, WinUsb };

// The road of a device whose node is bound to `driverService`.
WinUsbRoad RoadOfDriverService(const std::string& driverService);

// A bus over `calls` (not owned).
std::unique_ptr<UsbBus> MakeWindowsUsbBus(WindowsUsbCalls& calls);

}  // namespace qv::platform
