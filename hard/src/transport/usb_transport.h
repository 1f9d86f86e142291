// The USB transport: a slot's instrument reached through the platform USB bus.
//
// The device is opened for every transfer and closed when it ends, so a slot
// holds no handle between calls. Transfers move in chunks of at most 64 bytes,
// each bounded by the slot's usbTimeoutMs; a chunk that runs out of time is
// cancelled by the bus, and its end awaited, before the device is closed.
// Callers see only the numeric result; a failed open or chunk leaves a reason
// line (reason_line.h) with what the bus said.
#pragma once

#include <cstdint>

namespace qv::hard {

inline constexpr std::uint32_t kUsbChunkSize = 64;
// Result of a transfer or open when no device could be opened.
inline constexpr std::int32_t kUsbOpenFailed = -5;
// The text an instrument's interface path must contain (case-sensitive).
inline constexpr char kInstrumentHardwareId[] = "vid_0483&pid_7a10";

// Assigns to the slot the last eligible instrument interface in enumeration
// order (one carrying the hardware id, held by no other slot, fitting the
// path buffer). 1 when one was assigned, 0 when none.
std::int32_t FindDevicePath(std::uint16_t dev);
// 0 when the device is open, kUsbOpenFailed when it cannot be opened. A stale
// path gets one fresh search.
std::int32_t UsbOpen(std::uint16_t dev);
void UsbClose(std::uint16_t dev);
// Total bytes moved; 0 when a chunk fails or `length` is 0; kUsbOpenFailed
// when the device cannot be opened.
std::int32_t UsbWrite(std::uint16_t dev, const std::uint8_t* bytes, std::uint32_t length);
std::int32_t UsbRead(std::uint16_t dev, std::uint8_t* buffer, std::uint32_t length);

}  // namespace qv::hard
