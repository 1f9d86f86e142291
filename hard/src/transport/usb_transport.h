// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The USB transport: an instrument reached through the platform USB bus.
//
// The device is opened for every transfer and closed when it ends, so a device
// holds no handle between calls. Transfers move in chunks of at most 64 bytes,
// each bounded by the device's usbTimeoutMs; a chunk that runs out of time is
// cancelled by the bus, and its end awaited, before the device is closed.
// A failed open or chunk also leaves a reason line (reason_line.h) with what
// the bus said.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "protocol/wire.h"
#include "transport/transfer.h"

namespace qv::hard {

using wire::kUsbChunkSize;
// The text an instrument's interface path must contain (case-sensitive).
inline constexpr char kInstrumentHardwareId[] = "vid_0483&pid_7a10";

// Assigns to the device the last eligible instrument interface in enumeration
// order (one carrying the hardware id, held by no other device, fitting the
// path buffer). False when there is none.
bool FindDevicePath(Device& device);
// Ok when the device is open; otherwise why it cannot be opened (NoDevice
// when no interface is there, or the bus's own reason). A stale path gets one
// fresh search.
platform::Status UsbOpen(Device& device);
void UsbClose(Device& device);
// Opens, moves `length` bytes chunk by chunk, closes. Ok with the total moved,
// or the status of the open or of the chunk that failed.
Transfer UsbWrite(Device& device, const std::uint8_t* bytes, std::uint32_t length);
Transfer UsbRead(Device& device, std::uint8_t* buffer, std::uint32_t length);

}  // namespace qv::hard
