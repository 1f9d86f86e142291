// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports that choose the measured items and read the results of the last frame.
#include "QVHardDll.h"
#include "exports/export_shim.h"
#include "scope/measurement_results.h"

using qv::hard::Device;
using qv::hard::DeviceExport;

extern "C" {

QVHARD_API uint32_t dsoQVSetMeasureItem(uint16_t dev, int16_t channel, uint32_t mask) {
    return DeviceExport<uint32_t>(dev, 0, [&](Device& d) { return SelectMeasureItems(d, channel, mask); });
}

QVHARD_API double dsoQVGetMeasureResult(uint16_t dev, uint16_t channel, uint32_t item) {
    return DeviceExport<double>(dev, 0.0, [&](Device& d) { return MeasureResult(d, channel, item); });
}

QVHARD_API void dsoQVGetGetMeasure(uint16_t dev, double* table) {
    qv::hard::DeviceExportVoid(dev, [&](Device& d) { CopyMeasureRows(d, table); });
}

}  // extern "C"
