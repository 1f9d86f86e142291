// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Exports that set or query one scope setting, and the two scope actions.
#include "QVHardDll.h"
#include "exports/export_shim.h"
#include "scope/scope_controls.h"

using qv::hard::Device;
using qv::hard::DeviceExport;

extern "C" {

// The cached on/off states matter beyond this call: GetSourceData demands an array for each
// enabled channel, and the number of enabled channels feeds both the interpolation ratio and the
// sample rate.
QVHARD_API int16_t dsoQVSetCHOnOff(uint16_t dev, int16_t on, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetChannelOnOff(d, on, channel, write); });
}

// Channel settings are numbered channel * 6 plus an offset, so coupling is setting 1 for channel 0
// and setting 7 for channel 1.
QVHARD_API int16_t dsoQVSetCHCouple(uint16_t dev, int16_t couple, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetChannelCouple(d, couple, channel, write); });
}

QVHARD_API int16_t dsoQVSetCHProbe(uint16_t dev, int16_t probe, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetChannelProbe(d, probe, channel, write); });
}

QVHARD_API int16_t dsoQVSetCHBWLimit(uint16_t dev, int16_t on, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetChannelBandwidthLimit(d, on, channel, write); });
}

// The index follows the 1-2-5 scale with integer division in the exponent: index 4 is 10^(4 / 3 +
// 1) x 2 = 200 mV per division.
QVHARD_API int16_t dsoQVSetCHVolt(uint16_t dev, int16_t volt, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetChannelVolt(d, volt, channel, write); });
}

// The only unsigned result among these setters. As 0 is the failure value, QVGetLastError is what
// separates a failure from a genuine 0.
QVHARD_API uint16_t dsoQVSetCHPos(uint16_t dev, int16_t pos, uint16_t channel, uint16_t write) {
    return DeviceExport<uint16_t>(dev, 0, [&](Device& d) { return SetChannelPos(d, pos, channel, write); });
}

QVHARD_API int16_t dsoQVSetTriggerVPos(uint16_t dev, int16_t level, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetTriggerLevel(d, level, write); });
}

// On the wire -500 hundredths is 3 x 500 = 1500 with bit 16 set, 0x105DC, sent as DC 05 01.
QVHARD_API int16_t dsoQVSetTriggerHPos(uint16_t dev, int16_t hpos, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetTriggerHPos(d, hpos, write); });
}

// Reconstruct reads the cached source: a value above 1, or a channel that is off, leaves a fast
// time base frame uninterpolated.
QVHARD_API int16_t dsoQVSetTriggerSource(uint16_t dev, int16_t source, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetTriggerSource(d, source, write); });
}

QVHARD_API int16_t dsoQVSetTriggerSlope(uint16_t dev, int16_t slope, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetTriggerSlope(d, slope, write); });
}

QVHARD_API int16_t dsoQVSetTriggerSweep(uint16_t dev, int16_t sweep, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetTriggerSweep(d, sweep, write); });
}

QVHARD_API int16_t dsoQVSetYTFormat(uint16_t dev, int16_t format, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetYtFormat(d, format, write); });
}

// Index 8 gives k = 10, so 10^3 x 2 ns = 2 us per division.
QVHARD_API int16_t dsoQVSetTimeDiv(uint16_t dev, int16_t tdiv, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetTimeDiv(d, tdiv, write); });
}

QVHARD_API int16_t dsoQVSetRunStop(uint16_t dev, int16_t run, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return SetRunStop(d, run, write); });
}

QVHARD_API int16_t dsoQVScopeAutoSet(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return StartAutoSet(d); });
}

// Scope group action 23, distinct from dsoZeroCali, which belongs to the system group's code 11
// and carries a data block.
QVHARD_API int16_t dsoQVScopeZeroCali(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&](Device& d) { return StartZeroCalibration(d); });
}

}  // extern "C"
