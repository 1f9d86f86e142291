#include "transport/usb_transport.h"

#include <cstring>
#include <string>

#include "core/device_table.h"
#include "qv/platform/usb_bus.h"
#include "transport/reason_line.h"

namespace qv::hard {
namespace {

using platform::AccessStatus;
using platform::ActiveUsbBus;
using platform::UsbInterfaceClass;
using platform::UsbOpenFailure;
using platform::UsbStatus;
using platform::UsbTransferResult;

bool HeldByOtherSlot(std::uint16_t dev, const std::string& path) {
    for (std::uint16_t other = 0; other < kDeviceCount; ++other) {
        if (other != dev && Slot(other).devicePath[0] != '\0' && path == Slot(other).devicePath) {
            return true;
        }
    }
    return false;
}

bool OpenPath(DeviceSlot& slot, UsbOpenFailure& why) {
    slot.usbHandle = ActiveUsbBus().Open(slot.devicePath, &why);
    return slot.usbHandle != nullptr;
}

void ReportNoInstrument(std::uint16_t dev) {
    const std::string unreachable = ActiveUsbBus().WhyUnreachable();
    if (!unreachable.empty()) {
        ReasonLine(dev, Road::Usb, "no instrument reachable, USB goes nowhere: %s", unreachable.c_str());
        return;
    }
    ReasonLine(dev, Road::Usb, "no instrument found (no free interface whose path carries %s)",
               kInstrumentHardwareId);
}

void ReportOpenRefused(std::uint16_t dev, const std::string& path, const UsbOpenFailure& why) {
    if (why.status == AccessStatus::Permission) {
        ReasonLine(dev, Road::Usb,
                   "cannot open %s: %s (no permission); install the udev rules "
                   "(Driver/linux/install-udev-rules.sh beside LyraAutoUpdate, or see docs/updater.md) "
                   "and plug the instrument in again",
                   path.c_str(), why.detail.c_str());
        return;
    }
    ReasonLine(dev, Road::Usb, "cannot open %s: %s", path.c_str(), why.detail.c_str());
}

const char* Outcome(UsbStatus status) {
    switch (status) {
        case UsbStatus::Ok: return "succeeded";
        case UsbStatus::Timeout: return "timed out";
        case UsbStatus::Stall: return "was stalled by the device";
        case UsbStatus::Disconnected: return "found the device gone";
        case UsbStatus::Failed: return "failed";
    }
    return "failed";
}

void ReportChunkFailure(std::uint16_t dev, const char* direction, std::uint32_t offset, std::uint32_t size,
                        std::uint32_t length, unsigned timeoutMs, UsbStatus status) {
    ReasonLine(dev, Road::Usb, "%s of %u bytes at offset %u of %u %s (wait limit %u ms)", direction,
               static_cast<unsigned>(size), static_cast<unsigned>(offset), static_cast<unsigned>(length),
               Outcome(status), timeoutMs);
}

void ForgetPath(DeviceSlot& slot) { std::memset(slot.devicePath, 0, sizeof slot.devicePath); }

template <typename Chunk>
std::int32_t Transfer(std::uint16_t dev, const char* direction, std::uint32_t length, Chunk&& chunk) {
    if (UsbOpen(dev) != 0) {
        return kUsbOpenFailed;
    }
    DeviceSlot& slot = Slot(dev);
    std::uint32_t total = 0;
    bool ok = true;
    for (std::uint32_t offset = 0; offset < length; offset += kUsbChunkSize) {
        const std::uint32_t size = length - offset < kUsbChunkSize ? length - offset : kUsbChunkSize;
        const UsbTransferResult r = chunk(*slot.usbHandle, offset, size, slot.usbTimeoutMs);
        if (!r.ok()) {
            ReportChunkFailure(dev, direction, offset, size, length, slot.usbTimeoutMs, r.status);
            ok = false;
            break;
        }
        total += static_cast<std::uint32_t>(r.bytes);
    }
    UsbClose(dev);
    return ok ? static_cast<std::int32_t>(total) : 0;
}

}  // namespace

std::int32_t FindDevicePath(std::uint16_t dev) {
    DeviceSlot& slot = Slot(dev);
    bool found = false;
    // Every eligible interface is copied in turn, so the last one stays.
    for (const auto& info : ActiveUsbBus().ListInterfaces(UsbInterfaceClass::Instrument)) {
        if (info.path.find(kInstrumentHardwareId) == std::string::npos) {
            continue;
        }
        if (HeldByOtherSlot(dev, info.path)) {
            continue;
        }
        if (info.path.size() >= sizeof slot.devicePath || info.path.find('\0') != std::string::npos) {
            continue;
        }
        std::memcpy(slot.devicePath, info.path.c_str(), info.path.size() + 1);
        found = true;
    }
    return found ? 1 : 0;
}

std::int32_t UsbOpen(std::uint16_t dev) {
    UsbClose(dev);
    DeviceSlot& slot = Slot(dev);
    if (slot.devicePath[0] == '\0' && FindDevicePath(dev) == 0) {
        ReportNoInstrument(dev);
        return kUsbOpenFailed;
    }
    UsbOpenFailure why;
    if (OpenPath(slot, why)) {
        return 0;
    }
    // Stale path: the instrument went away or came back under another path.
    std::string path = slot.devicePath;
    ForgetPath(slot);
    if (FindDevicePath(dev) == 0) {
        ReportOpenRefused(dev, path, why);
        ReportNoInstrument(dev);
        return kUsbOpenFailed;
    }
    if (OpenPath(slot, why)) {
        return 0;
    }
    path = slot.devicePath;
    ForgetPath(slot);
    ReportOpenRefused(dev, path, why);
    return kUsbOpenFailed;
}

void UsbClose(std::uint16_t dev) { Slot(dev).usbHandle.reset(); }

std::int32_t UsbWrite(std::uint16_t dev, const std::uint8_t* bytes, std::uint32_t length) {
    return Transfer(dev, "write", length, [bytes](platform::UsbDevice& device, std::uint32_t offset, std::uint32_t size,
                                         unsigned timeoutMs) {
        return device.BulkWrite(bytes + offset, size, timeoutMs);
    });
}

std::int32_t UsbRead(std::uint16_t dev, std::uint8_t* buffer, std::uint32_t length) {
    return Transfer(dev, "read", length, [buffer](platform::UsbDevice& device, std::uint32_t offset, std::uint32_t size,
                                          unsigned timeoutMs) {
        return device.BulkRead(buffer + offset, size, timeoutMs);
    });
}

}  // namespace qv::hard
