// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Choosing and testing a device's connection: the road (USB or TCP), the TCP
// address, a trial connect, and the interface path USB found.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

// TCP: connects the link (kept open). USB: opens the instrument and closes it
// again.
Status ConnectDevice(Device& device);
// set == 0: the current road (0 USB, 1 TCP). Otherwise type 0 chooses USB and
// anything else TCP, and the result is 1.
std::int16_t ConnectionType(Device& device, std::uint16_t type, std::uint16_t set);
// The NUL-terminated path into `out` (kDevicePathCapacity bytes suffice);
// its length, 0 when none was found yet.
Outcome<std::int32_t> CopyDevicePath(const Device& device, char* out);

}  // namespace qv::hard
