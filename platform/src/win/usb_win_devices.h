// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The two roads an open Windows device interface takes.
//
// The instrument's own driver serves its interface as a file: bulk data
// moves with ReadFile and WriteFile, in pieces of at most 64 bytes, each
// with its own event and a wait bounded by the transfer's limit; a piece
// that runs out of time is cancelled (CancelIoEx) and its end awaited
// (GetOverlappedResult) before the transfer returns, so no I/O is left
// writing into the caller's buffer. That driver carries no control
// transfers or string descriptors.
//
// An interface bound to WinUSB moves bulk data with WinUsb_ReadPipe and
// WinUsb_WritePipe under the pipe's PIPE_TRANSFER_TIMEOUT (WinUSB cancels a
// transfer that runs out of time and returns only once it has ended), and
// carries control transfers and string descriptors as well.
#pragma once

#include <memory>

#include "qv/platform/usb_bus.h"
#include "usb_win_calls.h"

namespace qv::platform {

// The largest piece one ReadFile or WriteFile moves on the driver's road.
inline constexpr std::uint32_t kWinFilePieceSize = 64;

// Owns `file`.
std::unique_ptr<UsbDevice> MakeWinFileDevice(WindowsUsbCalls& calls, WinFileHandle file);

// Owns `file` and `usb`.
std::unique_ptr<UsbDevice> MakeWinUsbDevice(WindowsUsbCalls& calls, WinFileHandle file, WinUsbInterface usb,
                                            const WinUsbPipes& pipes);

}  // namespace qv::platform
