// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the library keeps for one instrument between calls: the part of a
// device that goes back to its load values when the device is reset.
//
// Default member values are the values every device gets when the library is
// loaded; fields without one start at zero. Buffers are allocated on first use
// by the code that owns them and kept for the life of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/last_error.h"
#include "qv/platform/usb_bus.h"
#include "scope/measurements.h"
#include "scope/reconstruction.h"
#include "scope/scope_settings.h"

namespace qv::hard {

inline constexpr std::uint16_t kConnectionUsb = 0;
inline constexpr std::uint16_t kConnectionTcp = 1;
inline constexpr std::size_t kDevicePathCapacity = 512;  // 511 characters and the NUL
inline constexpr std::uint16_t kDefaultUsbTimeoutMs = 1000;

struct DeviceState {
    // The device opened for one transfer; null between calls (USB transport).
    std::unique_ptr<platform::UsbDevice> usbHandle;
    std::uint16_t connectionType = kConnectionUsb;
    // NUL-terminated interface path found by enumeration; empty = not found yet.
    char devicePath[kDevicePathCapacity] = {};
    std::unique_ptr<std::int16_t[]> interpWork;  // interpolation work buffer
    // Weights for the latest interpolation ratio: a device is driven by one
    // thread at a time, so two threads reconstructing for different devices
    // never share a table.
    SincTableCache sincTable;
    ScopeSettings scope;
    std::int16_t workType = 0;
    std::uint16_t usbTimeoutMs = kDefaultUsbTimeoutMs;  // wait limit per 64-byte chunk
    float sampleRate = 0.0f;
    // Signal generator caches: a set stores what it sent, a query what it read.
    std::int16_t ddsOnOff = 0;
    std::int16_t ddsRampDuty = 0;
    std::int16_t ddsSquareDuty = 0;
    std::int16_t ddsTrapDuty[3] = {0, 0, 0};
    std::uint32_t ddsFrequency = 1000;
    std::int16_t ddsAmplitude = 1000;
    std::int16_t ddsOffset = 0;
    std::int16_t ddsWaveType = 0;
    std::uint32_t measureItemMask[kMeasureChannels] = {0xFFFF, 0xFFFF};
    // Results of the last frame as dsoQVGetGetMeasure hands them out.
    MeasurementRows measureRows = {};
    std::unique_ptr<std::uint8_t[]> measureRecords;  // measurement records of the last frame
    std::unique_ptr<std::uint8_t[]> acqBuffer;       // raw acquisition buffer
    LastError lastError;  // how the latest export on the device ended
};

}  // namespace qv::hard
