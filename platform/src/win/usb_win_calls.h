// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The Windows system calls the Windows USB backend makes, behind one small
// interface, so that what the backend decides (which interfaces are ours,
// how a transfer is cut into pieces, how a piece that runs out of time is
// cancelled and awaited, which road a device takes) is tested against a fake
// on every platform. Only usb_win_system_calls.cpp, built for Windows, makes
// the real calls; nothing here needs <windows.h>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qv/platform/usb_bus.h"

namespace qv::platform {

// A Win32 error code (GetLastError) and the few values the backend tells apart.
using Win32Error = unsigned long;
namespace win32_error {
inline constexpr Win32Error kInvalidFunction = 1;
inline constexpr Win32Error kFileNotFound = 2;
inline constexpr Win32Error kPathNotFound = 3;
inline constexpr Win32Error kAccessDenied = 5;
inline constexpr Win32Error kInvalidHandle = 6;
inline constexpr Win32Error kBadCommand = 22;
inline constexpr Win32Error kGenFailure = 31;
inline constexpr Win32Error kSharingViolation = 32;
inline constexpr Win32Error kSemTimeout = 121;
inline constexpr Win32Error kMoreData = 234;
inline constexpr Win32Error kNoSuchDevice = 433;
inline constexpr Win32Error kOperationAborted = 995;
inline constexpr Win32Error kIoPending = 997;
inline constexpr Win32Error kDeviceNotConnected = 1167;
}  // namespace win32_error

// A device interface class (a GUID in its Win32 layout).
struct WinInterfaceClass {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

// The class the instrument's own driver and its WinUSB binding expose the
// instrument's interface under.
inline constexpr WinInterfaceClass kInstrumentInterfaceClass{
    0x4B6C73B2, 0x015B, 0x4855, {0x8B, 0xB1, 0xA7, 0xA6, 0xC0, 0x3A, 0xFA, 0x88}};
// The class DFU-mode devices are listed under.
inline constexpr WinInterfaceClass kDfuInterfaceClass{
    0x3FE809AB, 0xFB91, 0x4CB5, {0xA6, 0x43, 0x69, 0x67, 0x0D, 0x52, 0x36, 0x6E}};

// One present interface as SetupAPI gives it: its path, its device's
// description and the name of the driver service bound to the device node
// (empty when a property could not be read).
struct WinListedInterface {
    std::string path;
    std::string description;
    std::string driverService;
};

enum class WinWaitEnd { Signalled, TimedOut, Failed };

// One overlapped ReadFile or WriteFile with its own manual-reset event.
// Destruction releases the event; it comes only after the I/O has ended.
class WinOverlappedPiece {
public:
    virtual ~WinOverlappedPiece() = default;
    // Starts the I/O; false with the error otherwise (kIoPending: it runs).
    virtual bool Start(Win32Error& error) = 0;
    // Waits for the event at most `timeoutMs`.
    virtual WinWaitEnd Wait(unsigned timeoutMs) = 0;
    // Cancels this piece's I/O (CancelIoEx with its record).
    virtual void Cancel() = 0;
    // Waits for the I/O's end and gives its outcome.
    virtual bool Result(std::uint32_t& bytes, Win32Error& error) = 0;
};

enum class WinPieceDirection { Read, Write };

// The bulk pipes of an interface bound to WinUSB.
struct WinUsbPipes {
    std::uint8_t bulkIn = 0;
    std::uint8_t bulkOut = 0;
    std::uint16_t bulkInMaxPacket = 0;
};

using WinFileHandle = void*;     // a HANDLE from CreateFile; null when none
using WinUsbInterface = void*;   // a WINUSB_INTERFACE_HANDLE; null when none

class WindowsUsbCalls {
public:
    virtual ~WindowsUsbCalls() = default;

    // --- SetupAPI ---
    // The present interfaces of `cls` in enumeration order; false with the
    // error when the device set cannot be obtained.
    virtual bool ListPresentInterfaces(const WinInterfaceClass& cls, std::vector<WinListedInterface>& out,
                                       Win32Error& error) = 0;
    // The driver service of the device that has the interface at `path`.
    virtual bool DriverServiceOf(const std::string& path, std::string& service) = 0;

    // --- files ---
    // CreateFile for reading and writing, shared so, existing, overlapped;
    // null with the error when it fails.
    virtual WinFileHandle OpenOverlapped(const std::string& path, Win32Error& error) = 0;
    virtual void Close(WinFileHandle file) = 0;
    // A piece of `length` bytes at `data` on `file`; null with the error when
    // its event cannot be made.
    virtual std::unique_ptr<WinOverlappedPiece> NewPiece(WinFileHandle file, WinPieceDirection direction,
                                                         std::uint8_t* data, std::uint32_t length,
                                                         Win32Error& error) = 0;

    // --- WinUSB ---
    virtual WinUsbInterface WinUsbInitialize(WinFileHandle file, Win32Error& error) = 0;
    virtual void WinUsbFree(WinUsbInterface usb) = 0;
    // The first bulk IN and bulk OUT pipes of alternate setting 0.
    virtual bool WinUsbBulkPipes(WinUsbInterface usb, WinUsbPipes& out) = 0;
    // PIPE_TRANSFER_TIMEOUT of `pipe` (0 is endpoint 0).
    virtual bool WinUsbSetPipeTimeout(WinUsbInterface usb, std::uint8_t pipe, unsigned timeoutMs) = 0;
    // WinUsb_ReadPipe for an IN pipe, WinUsb_WritePipe for an OUT one.
    virtual bool WinUsbPipeTransfer(WinUsbInterface usb, std::uint8_t pipe, std::uint8_t* data,
                                    std::uint32_t length, std::uint32_t& bytes, Win32Error& error) = 0;
    virtual void WinUsbResetPipe(WinUsbInterface usb, std::uint8_t pipe) = 0;
    virtual bool WinUsbControl(WinUsbInterface usb, const UsbControlSetup& setup, std::uint8_t* data,
                               std::uint16_t length, std::uint32_t& bytes, Win32Error& error) = 0;
    virtual bool WinUsbSetAlternateSetting(WinUsbInterface usb, std::uint8_t alternate, Win32Error& error) = 0;
    // The string descriptor at `index` as the device sends it (length,
    // type, UTF-16LE code units).
    virtual bool WinUsbStringDescriptor(WinUsbInterface usb, std::uint8_t index, std::vector<std::uint8_t>& raw) = 0;

    // The system's words for `error` (FormatMessage).
    virtual std::string ErrorText(Win32Error error) = 0;
};

#ifdef _WIN32
// The real calls (one process-wide object).
WindowsUsbCalls& SystemWindowsUsbCalls();
#endif

}  // namespace qv::platform
