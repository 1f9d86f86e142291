// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The USB bus seam: the only door to USB for everything above this layer.
//
// Three backends implement it: libusb (real instruments), the in-process
// scriptable fake (tests; it lives in testing/fakes), and the simulator bus (a
// Unix-domain socket or TCP port served by qvsim, chosen when QV_USB_SIM names
// it).
// `ActiveUsbBus()` picks one, once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qv/platform/status.h"

namespace qv::platform {

// Which family of device interfaces to list.
enum class UsbInterfaceClass {
    Instrument,  // the instrument's vendor interface (bulk OUT and IN endpoints)
    Dfu,         // a device in DFU mode (DFU interface, control transfers only)
};

// One present device interface. `path` is stable for as long as the device
// stays on the same port and unique per device; for instruments it contains
// the hardware-id text "vid_0483&pid_7a10" built from the device's VID and PID
// in lower-case hexadecimal.
struct UsbInterfaceInfo {
    std::string path;
    std::string description;
};

// Outcome of one transfer: Ok, Timeout, Stall, Disconnected or TransferFailed.
// `bytes` is meaningful only when `status` is Ok.
struct UsbTransferResult {
    Status status = Status::TransferFailed;
    std::size_t bytes = 0;
    bool ok() const { return status == Status::Ok; }
};

// Why an open gave no device: the kind of refusal, and the platform's own
// words for it (a libusb error name, the trouble with the simulator socket).
struct UsbOpenFailure {
    Status status = Status::Ok;
    std::string detail;
};

// For a backend's Open: stores the reason when the caller asked for one, and
// gives the null device to return.
inline std::nullptr_t RefuseOpen(UsbOpenFailure* why, Status status, std::string detail) {
    if (why != nullptr) {
        *why = {status, std::move(detail)};
    }
    return nullptr;
}

// Setup packet of a control transfer (USB 2.0, 9.3). The data stage goes out
// of or into `data` according to bit 7 of `requestType`.
struct UsbControlSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
};

// An open device interface. Closing is destruction. A transfer that runs out
// of time is cancelled and its completion awaited before the call returns:
// an abandoned transfer never writes into the caller's buffer later.
class UsbDevice {
public:
    virtual ~UsbDevice() = default;

    // One chunk to the bulk OUT endpoint of the instrument interface.
    virtual UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length,
                                        unsigned timeoutMs) = 0;
    // One chunk from the bulk IN endpoint; at most `length` bytes.
    virtual UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length,
                                       unsigned timeoutMs) = 0;
    // A control transfer on endpoint 0; `data` holds `length` bytes.
    virtual UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data,
                                      std::uint16_t length, unsigned timeoutMs) = 0;
    // A string descriptor in ASCII (UTF-16 code units above 0x7F become '?');
    // empty when the device has none at `index` or the request fails.
    virtual std::string StringDescriptor(std::uint8_t index) = 0;
};

class UsbBus {
public:
    virtual ~UsbBus() = default;

    // The device interfaces of `cls` present now, in enumeration order.
    virtual std::vector<UsbInterfaceInfo> ListInterfaces(UsbInterfaceClass cls) = 0;
    // Opens the interface at `path`; null when it is gone or cannot be opened,
    // and then the reason goes to `why` when it is not null.
    virtual std::unique_ptr<UsbDevice> Open(const std::string& path, UsbOpenFailure* why) = 0;
    std::unique_ptr<UsbDevice> Open(const std::string& path) { return Open(path, nullptr); }
    // Why this bus reaches no device at all, as learnt by its latest listing or
    // open (a simulator socket that is not there, USB that did not start);
    // empty when it reaches the devices.
    virtual std::string WhyUnreachable() const { return {}; }
};

// The bus every caller uses: the override if one is installed, else the
// simulator bus when QV_USB_SIM names its socket or port, else libusb.
UsbBus& ActiveUsbBus();

// Installs `bus` (not owned) in place of the chosen backend; null restores it.
// For tests and benchmarks.
void OverrideUsbBus(UsbBus* bus);

}  // namespace qv::platform
