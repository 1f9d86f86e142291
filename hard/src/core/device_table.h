// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The process-wide table of the 32 devices the exports can name.
//
// Every export takes the device index as a 16-bit value (the high half of a
// wider argument is dropped by the call itself). FindDevice gives null for
// indexes 32 to 65535, and the export shims then return the export's failure
// value; nothing below them ever sees an index.
#pragma once

#include <cstdint>

#include "core/device.h"

namespace qv::hard {

inline constexpr std::uint16_t kDeviceCount = 32;

// The device at `index`, or null when the table has no such entry.
Device* FindDevice(std::uint16_t index);
// As FindDevice for an index known to be good (tests, benchmarks); throws
// std::out_of_range otherwise.
Device& DeviceAt(std::uint16_t index);

// True when a device other than `self` has claimed the interface at `path`.
bool PathHeldByAnotherDevice(const Device& self, const char* path);

// Every device back to its load values (sockets closed, measurement results
// cleared). Load time does this; tests use it between cases.
void ResetAllDevices();

}  // namespace qv::hard
