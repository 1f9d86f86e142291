// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports of the device services: identity and modes, calibration, FPGA
// update, multimeter and signal generator.
#include "QVHardDll.h"
#include "exports/export_shim.h"
#include "services/calibration.h"
#include "services/fpga_update.h"
#include "services/identity.h"
#include "services/multimeter.h"
#include "services/signal_generator.h"

using qv::hard::Device;
using qv::hard::DeviceExport;

extern "C" {

QVHARD_API int16_t dsoWorkType(uint16_t dev, int16_t type, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return WorkType(d, type, set); });
}

// No buffer size is passed, so the room behind text is a contract with the host. One 64-byte reply
// can carry at most 60 data bytes after its 4-byte header.
QVHARD_API int16_t dsoGetSTMID(uint16_t dev, char* text) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return GetStmId(d, text); });
}

// Shares system code 1 with the unique id query, so the code alone does not say which text is
// meant.
QVHARD_API int16_t dsoDeviceName(uint16_t dev, char* text, uint32_t mode) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DeviceName(d, text, mode); });
}

QVHARD_API int16_t dsoSetButtonTest(uint16_t dev, uint32_t mode, uint8_t* keys) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetButtonTest(d, mode, keys); });
}

// Failure has its own constant instead of the usual 0, so that a plain "no" stays distinguishable
// from a failed query. An index without a device returns that constant too.
QVHARD_API int16_t dsoIsAutomotive(uint16_t dev) {
    return DeviceExport<int16_t>(dev, qv::hard::kCapabilityFailure, [&](Device& d) { return IsAutomotive(d); });
}

QVHARD_API int16_t dsoDeviceSN(uint16_t dev, char* text, uint32_t mode) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DeviceSerial(d, text, mode); });
}

QVHARD_API int32_t dsoGetArmVersion(uint16_t dev, char* text) {
    return DeviceExport<int32_t>(dev, 0, [&](Device& d) { return GetArmVersion(d, text); });
}

// System code 10 is also the ARM version query. Only the direction byte separates reading a
// version from a factory setup, so the two must never be mixed up.
QVHARD_API int16_t dsoFactorySetup(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return FactorySetup(d); });
}

QVHARD_API int16_t dsoGetFPGAVersion(uint16_t dev, int16_t* version) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return GetFpgaVersion(d, version); });
}

// Code 12 in the set direction; the same code as a query reads the FPGA version.
QVHARD_API int16_t dsoWriteBanner(uint16_t dev, int16_t line, const char* text) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return WriteBanner(d, line, text); });
}

QVHARD_API int16_t dsoClearBuffer(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return ClearBuffer(d); });
}

// The write codes are 6, 7, 8 and 14, so a code cannot be computed as 6 plus the block number:
// that holds for 0 to 2 and breaks at 3.
QVHARD_API int16_t dsoWriteDeviceCali(uint16_t dev, const float* values, uint16_t type) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return WriteDeviceCali(d, values, type); });
}

// Code 14 as a query is a calibration read, while as a set request it is a calibration write; the
// direction decides whether stored values are read or replaced.
QVHARD_API int16_t dsoGetDeviceCali(uint16_t dev, float* values, uint16_t type) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return GetDeviceCali(d, values, type); });
}

// taggedLength is forwarded unchanged and is neither masked nor checked at this layer.
QVHARD_API int16_t dsoZeroCali(uint16_t dev, uint8_t* block, uint32_t taggedLength) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return ZeroCali(d, block, taggedLength); });
}

// The update has three system codes: 2 and 3 for preparation, 4 for the data.
QVHARD_API int16_t dsoUpdateFPGA(uint16_t dev, const uint8_t* data, uint32_t taggedLength) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return UpdateFpga(d, data, taggedLength); });
}

// A multimeter set request carries the function number in the code byte and ends there, at 5
// bytes, with no parameters. Function 0 therefore shares its code with the reading query and
// differs only in direction.
QVHARD_API int32_t dsoSetDMMType(uint16_t dev, uint16_t function) {
    return DeviceExport<int32_t>(dev, 0, [&](Device& d) { return SetDmmType(d, function); });
}

// The reading comes back through the three pointers; the return value only tells how the call
// ended.
QVHARD_API int32_t dsoGetDMMData(uint16_t dev, double* value, int16_t* function, int16_t* overRange) {
    return DeviceExport<int32_t>(dev, 0, [&](Device& d) { return GetDmmData(d, value, function, overRange); });
}

QVHARD_API int16_t ddsSDKWaveType(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsWaveType(d, value, set); });
}

QVHARD_API uint32_t ddsSDKFre(uint16_t dev, uint32_t value, uint16_t set) {
    return DeviceExport<uint32_t>(dev, 0, [&](Device& d) { return DdsFrequency(d, value, set); });
}

QVHARD_API int16_t ddsSDKAmp(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsAmplitude(d, value, set); });
}

// An offset of 0 is a legitimate setting and 0 is also the failure value, so a host should consult
// QVGetLastError before trusting a 0.
QVHARD_API int16_t ddsSDKOffset(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsOffset(d, value, set); });
}

QVHARD_API int16_t ddsSDKSquareDuty(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsSquareDuty(d, value, set); });
}

QVHARD_API int16_t ddsSDKRampDuty(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsRampDuty(d, value, set); });
}

QVHARD_API int32_t ddsSDKTrapDuty(uint16_t dev, int16_t a, int16_t b, int16_t c, uint16_t set) {
    return DeviceExport<int32_t>(dev, 0, [&](Device& d) { return DdsTrapDuty(d, a, b, c, set); });
}

QVHARD_API int16_t ddsSDKSetOnOff(uint16_t dev, int16_t value, uint16_t set) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsOnOff(d, value, set); });
}

// Tests the same capability byte as dsoIsAutomotive, but bit 0x01 instead of 0x02: a byte of 0x03
// means both features are present.
QVHARD_API int16_t ddsSDKExist(uint16_t dev) {
    return DeviceExport<int16_t>(dev, qv::hard::kCapabilityFailure, [&](Device& d) { return DdsExist(d); });
}

QVHARD_API int32_t ddsSDKSetOptions(uint16_t dev, uint32_t option) {
    return DeviceExport<int32_t>(dev, 0, [&](Device& d) { return DdsSetOptions(d, option); });
}

// No sample count is passed, so the array length is fixed by agreement with DdsDownload, not by
// this signature.
QVHARD_API int16_t ddsSDKDownload(uint16_t dev, uint16_t number, const float* samples) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return DdsDownload(d, number, samples); });
}

// Answers 1 without DeviceExport: nothing is sent, the index is not checked and the previous last
// error stays.
QVHARD_API int16_t ddsSDKSetBurstNum(uint16_t, uint32_t) { return 1; }

QVHARD_API double ddsSDKSetWavePhase(uint16_t, double) { return 1.0; }

}  // extern "C"
