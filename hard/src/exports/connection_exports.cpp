// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports that choose and test a device's connection.
#include "QVHardDll.h"
#include "core/connection.h"
#include "exports/export_shim.h"
#include "qv/platform/message_box.h"

using qv::hard::Device;
using qv::hard::DeviceExport;

extern "C" {

// An index that names no device also gives 0, but DeviceExport then returns before recording
// anything, so there is no last error to read for it.
QVHARD_API int16_t dsoQVDeviceConnect(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return ConnectDevice(d); });
}

QVHARD_API int16_t dsoQVConnectType(uint16_t dev, uint16_t type, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return ConnectionType(d, type, set); });
}

QVHARD_API int16_t dsoQVSetNetinfo(uint16_t dev, uint32_t address, uint16_t port) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) {
        // The literal 1 below counts as a plain value, so Ok is recorded whatever the address; it
        // does not show that an instrument answers there.
        d.link.SetNetinfo(address, port);
        return 1;
    });
}

QVHARD_API int32_t dsoGetDevPath(uint16_t dev, char* out) {
    return DeviceExport<int32_t>(dev, 0, [&](Device& d) { return CopyDevicePath(d, out); });
}

// Takes no device index and bypasses DeviceExport, so no device's last error changes.
QVHARD_API void QVSetMessageBoxHandler(QVMessageBoxHandler handler, void* context) {
    qv::platform::SetMessageBoxHandler(handler, context);
}

}  // extern "C"
