#include "transport/usb_transport.h"

#include <cstring>
#include <string>

#include "core/device_table.h"
#include "qv/platform/usb_bus.h"

namespace qv::hard {
namespace {

using platform::ActiveUsbBus;
using platform::UsbInterfaceClass;
using platform::UsbTransferResult;

bool HeldByOtherSlot(std::uint16_t dev, const std::string& path) {
    for (std::uint16_t other = 0; other < kDeviceCount; ++other) {
        if (other != dev && Slot(other).devicePath[0] != '\0' && path == Slot(other).devicePath) {
            return true;
        }
    }
    return false;
}

bool OpenPath(DeviceSlot& slot) {
    slot.usbHandle = ActiveUsbBus().Open(slot.devicePath);
    return slot.usbHandle != nullptr;
}

void ForgetPath(DeviceSlot& slot) { std::memset(slot.devicePath, 0, sizeof slot.devicePath); }

template <typename Chunk>
std::int32_t Transfer(std::uint16_t dev, std::uint32_t length, Chunk&& chunk) {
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
        return kUsbOpenFailed;
    }
    if (OpenPath(slot)) {
        return 0;
    }
    // Stale path: the instrument went away or came back under another path.
    ForgetPath(slot);
    if (FindDevicePath(dev) == 0) {
        return kUsbOpenFailed;
    }
    if (OpenPath(slot)) {
        return 0;
    }
    ForgetPath(slot);
    return kUsbOpenFailed;
}

void UsbClose(std::uint16_t dev) { Slot(dev).usbHandle.reset(); }

std::int32_t UsbWrite(std::uint16_t dev, const std::uint8_t* bytes, std::uint32_t length) {
    return Transfer(dev, length, [bytes](platform::UsbDevice& device, std::uint32_t offset, std::uint32_t size,
                                         unsigned timeoutMs) {
        return device.BulkWrite(bytes + offset, size, timeoutMs);
    });
}

std::int32_t UsbRead(std::uint16_t dev, std::uint8_t* buffer, std::uint32_t length) {
    return Transfer(dev, length, [buffer](platform::UsbDevice& device, std::uint32_t offset, std::uint32_t size,
                                          unsigned timeoutMs) {
        return device.BulkRead(buffer + offset, size, timeoutMs);
    });
}

}  // namespace qv::hard
