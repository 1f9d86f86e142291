// Exports that choose and test a slot's connection.
#include <cstring>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "exports/export_shim.h"
#include "qv/platform/message_box.h"
#include "transport/usb_transport.h"

using namespace qv::hard;

extern "C" {

QVHARD_API int16_t dsoQVDeviceConnect(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (Slot(dev).connectionType != kConnectionUsb) {
            return Link(dev).Connect() ? 1 : 0;
        }
        const bool opened = UsbOpen(dev) == 0;
        UsbClose(dev);
        return opened ? 1 : 0;
    });
}

QVHARD_API int16_t dsoQVConnectType(uint16_t dev, uint16_t type, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        DeviceSlot& slot = Slot(dev);
        if (set == 0) {
            return static_cast<int16_t>(slot.connectionType);
        }
        slot.connectionType = type != 0 ? kConnectionTcp : kConnectionUsb;
        return 1;
    });
}

QVHARD_API int16_t dsoQVSetNetinfo(uint16_t dev, uint32_t address, uint16_t port) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        Link(dev).SetNetinfo(address, port);
        return 1;
    });
}

QVHARD_API int32_t dsoGetDevPath(uint16_t dev, char* out) {
    return DeviceExport<int32_t>(dev, 0, [&]() -> int32_t {
        if (out == nullptr) {
            return 0;
        }
        const char* path = Slot(dev).devicePath;
        const std::size_t length = strnlen(path, kDevicePathCapacity - 1);
        std::memcpy(out, path, length);
        out[length] = '\0';
        return static_cast<int32_t>(length);
    });
}

QVHARD_API void QVSetMessageBoxHandler(QVMessageBoxHandler handler, void* context) {
    qv::platform::SetMessageBoxHandler(handler, context);
}

}  // extern "C"
