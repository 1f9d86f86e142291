// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports that read waveform records and the sample rate.
#include "QVHardDll.h"
#include "exports/export_shim.h"
#include "scope/acquisition.h"

using qv::hard::Device;
using qv::hard::DeviceExport;

extern "C" {

// The array of each enabled channel needs room for at least 1200 samples even when `len` is
// smaller, since a whole frame is unpacked into it.
QVHARD_API int16_t dsoQVGetSourceData(uint16_t dev, int16_t* ch1, int16_t* ch2, uint32_t len) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return GetSourceData(d, ch1, ch2, len); });
}

// Writes just `len` floats per enabled channel, because the whole frame lands in temporary arrays
// first.
QVHARD_API int16_t dsoQVGetRealData(uint16_t dev, float* ch1, float* ch2, uint32_t len) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return GetRealData(d, ch1, ch2, len); });
}

QVHARD_API double dsoGetSampleRate(uint16_t dev) {
    return DeviceExport<double>(dev, 0.0, [&](Device& d) { return UpdateSampleRate(d); });
}

}  // extern "C"
