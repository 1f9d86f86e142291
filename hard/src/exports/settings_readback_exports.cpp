// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports of the scope settings read-back.
#include "QVHardDll.h"
#include "exports/export_shim.h"
#include "scope/settings_readback.h"

using qv::hard::Device;
using qv::hard::DeviceExport;

extern "C" {

QVHARD_API int16_t dsoQVReadAllSet(uint16_t dev, uint8_t* record, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return ReadAllSettings(d, record, write); });
}

// Runs the same read-back as dsoQVReadAllSet but with no caller record and `write` 0, so
// ReadAllSettings has to keep accepting a null record.
QVHARD_API int16_t dsoInitHard(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return ReadAllSettings(d, nullptr, 0); });
}

}  // extern "C"
