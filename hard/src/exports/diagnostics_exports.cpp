// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports that tell a host why a call failed and where the diagnostic lines go.
#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/last_error.h"
#include "qv/platform/debug_output.h"

extern "C" {

// Not a DeviceExport: reading the record must not replace it.
QVHARD_API int32_t QVGetLastError(uint16_t dev, char* text, uint32_t size) {
    const qv::hard::Device* device = qv::hard::FindDevice(dev);
    if (device == nullptr) return -1;
    return qv::hard::CopyLastError(device->lastError, text, size);
}

QVHARD_API void QVSetLogHandler(QVLogHandler handler, void* context) {
    qv::platform::OverrideDebugSink(handler, context);
}

}  // extern "C"
