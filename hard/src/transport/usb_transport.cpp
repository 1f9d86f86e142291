// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "transport/usb_transport.h"

#include <cstring>
#include <string>

#include "core/device_table.h"
#include "qv/platform/usb_bus.h"
#include "qv/platform/usb_permission_hint.h"
#include "transport/reason_line.h"

namespace qv::hard {
namespace {

using platform::ActiveUsbBus;
using platform::Status;
using platform::UsbInterfaceClass;
using platform::UsbOpenFailure;
using platform::UsbTransferResult;

// The package installs the udev rules with the updater, beside it.
constexpr const char* kUdevRulesLocation =
    "Driver/linux/install-udev-rules.sh beside LyraAutoUpdate, or see docs/updater.md";

// Moves bytes to and from an instrument over the platform USB bus. UsbWrite and UsbRead each hand
// a chunk lambda to ChunkedTransfer, which opens the device, runs the lambda once per chunk and
// closes the device again. UsbOpen tries the path stored in the Device, or has FindDevicePath
// search for one, and OpenPath turns it into the handle that the lambda gets. The path stays in
// the Device between transfers, so later ones skip the search until an open fails.
bool OpenPath(Device& device, UsbOpenFailure& why) {
    device.usbHandle = ActiveUsbBus().Open(device.devicePath, &why);
    return device.usbHandle != nullptr;
}

// A non-empty WhyUnreachable means the bus itself leads nowhere; only when it is empty is the
// result a plain NoDevice.
Status ReportNoInstrument(const Device& device) {
    const std::string unreachable = ActiveUsbBus().WhyUnreachable();
    if (!unreachable.empty()) {
        ReasonLine(device.index(), Road::Usb, "no instrument reachable, USB goes nowhere: %s", unreachable.c_str());
        return Status::Unreachable;
    }
    ReasonLine(device.index(), Road::Usb, "no instrument found (no free interface whose path carries %s)",
               kInstrumentHardwareId);
    return Status::NoDevice;
}

// The path comes as a separate copy because UsbOpen has already wiped devicePath when it reports.
Status ReportOpenRefused(const Device& device, const std::string& path, const UsbOpenFailure& why) {
    const std::uint16_t dev = device.index();
    if (why.status == Status::Permission) {
        ReasonLine(dev, Road::Usb,
                   "cannot open %s: %s (no permission); %s and plug the instrument in again", path.c_str(),
                   why.detail.c_str(), platform::UsbPermissionHint(kUdevRulesLocation).c_str());
        return why.status;
    }
    ReasonLine(dev, Road::Usb, "cannot open %s: %s", path.c_str(), why.detail.c_str());
    return why.status;
}

void ReportChunkFailure(std::uint16_t dev, const char* direction, std::uint32_t offset, std::uint32_t size,
                        std::uint32_t length, unsigned timeoutMs, Status status) {
    ReasonLine(dev, Road::Usb, "%s of %u bytes at offset %u of %u %s (wait limit %u ms)", direction,
               static_cast<unsigned>(size), static_cast<unsigned>(offset), static_cast<unsigned>(length),
               platform::StatusText(status), timeoutMs);
}

// An empty first byte is what UsbOpen takes for "no path assigned", so the next open searches
// again.
void ForgetPath(Device& device) { std::memset(device.devicePath, 0, sizeof device.devicePath); }

template <typename Chunk>
Transfer ChunkedTransfer(Device& device, const char* direction, std::uint32_t length, Chunk&& chunk) {
    if (const Status opened = UsbOpen(device); opened != Status::Ok) {
        return {opened, 0};
    }
    Transfer moved;
    // With 64-byte chunks, a length of 150 gives offsets 0, 64 and 128 with sizes 64, 64 and 22. A
    // length of 0 opens and closes the device without a chunk and returns Ok with 0 bytes.
    for (std::uint32_t offset = 0; offset < length; offset += kUsbChunkSize) {
        const std::uint32_t size = length - offset < kUsbChunkSize ? length - offset : kUsbChunkSize;
        const UsbTransferResult r = chunk(*device.usbHandle, offset, size, device.usbTimeoutMs);
        if (!r.ok()) {
            ReportChunkFailure(device.index(), direction, offset, size, length, device.usbTimeoutMs, r.status);
            // Bytes of earlier chunks stay in the result, while those of the failing chunk are not
            // added.
            moved.status = r.status;
            break;
        }
        moved.bytes += static_cast<std::uint32_t>(r.bytes);
    }
    UsbClose(device);
    return moved;
}

}  // namespace

bool FindDevicePath(Device& device) {
    bool found = false;
    // Every eligible interface is copied in turn, so the last one stays.
    for (const auto& info : ActiveUsbBus().ListInterfaces(UsbInterfaceClass::Instrument)) {
        if (info.path.find(kInstrumentHardwareId) == std::string::npos) {
            continue;
        }
        // A path as long as the buffer is refused too, since the terminator needs a byte. An
        // embedded zero would cut the path short when it is read back as a C string.
        if (info.path.size() >= sizeof device.devicePath || info.path.find('\0') != std::string::npos) {
            continue;
        }
        if (PathHeldByAnotherDevice(device, info.path.c_str())) {
            continue;
        }
        std::memcpy(device.devicePath, info.path.c_str(), info.path.size() + 1);
        found = true;
    }
    return found;
}

Status UsbOpen(Device& device) {
    // Drops a handle left from an earlier open, so the device is never opened on top of itself.
    UsbClose(device);
    if (device.devicePath[0] == '\0' && !FindDevicePath(device)) {
        return ReportNoInstrument(device);
    }
    UsbOpenFailure why;
    if (OpenPath(device, why)) {
        return Status::Ok;
    }
    // Stale path: the instrument went away or came back under another path.
    std::string path = device.devicePath;
    // Cleared before the search, so that a search without a result leaves no stale path behind.
    ForgetPath(device);
    if (!FindDevicePath(device)) {
        // Both reports are made before one status is chosen. A refusal of NoDevice gives way to
        // the second status, which may be the more telling Unreachable.
        const Status refused = ReportOpenRefused(device, path, why);
        const Status none = ReportNoInstrument(device);
        // Say "no permission" rather than "nothing there" when that is why.
        return refused == Status::NoDevice ? none : refused;
    }
    // The last attempt: if the newly found path fails as well, it is forgotten and its reason
    // returned.
    if (OpenPath(device, why)) {
        return Status::Ok;
    }
    path = device.devicePath;
    ForgetPath(device);
    return ReportOpenRefused(device, path, why);
}

// Resetting an empty handle does nothing, so UsbOpen can call this unconditionally.
void UsbClose(Device& device) { device.usbHandle.reset(); }

Transfer UsbWrite(Device& device, const std::uint8_t* bytes, std::uint32_t length) {
    return ChunkedTransfer(device, "write", length, [bytes](platform::UsbDevice& device, std::uint32_t offset, std::uint32_t size,
                                         unsigned timeoutMs) {
        return device.BulkWrite(bytes + offset, size, timeoutMs);
    });
}

// `buffer` must hold `length` bytes, as each chunk is stored at its own offset. Inside the lambda,
// `device` is the opened platform device, not the slot.
Transfer UsbRead(Device& device, std::uint8_t* buffer, std::uint32_t length) {
    return ChunkedTransfer(device, "read", length, [buffer](platform::UsbDevice& device, std::uint32_t offset, std::uint32_t size,
                                          unsigned timeoutMs) {
        return device.BulkRead(buffer + offset, size, timeoutMs);
    });
}

}  // namespace qv::hard
