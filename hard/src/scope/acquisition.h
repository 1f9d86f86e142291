// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The acquisition call: one frame read, the reconstruction of fast time
// bases, and the measurements of the enabled channels.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

// One frame into out1/out2 (see dsoQVGetSourceData in QVHardDll.h). Fails
// when an enabled channel has no array, when the frame read failed or, at a
// time base that interpolates, when `length` does not fit the interpolated
// record.
Status GetSourceData(Device& device, std::int16_t* out1, std::int16_t* out2, std::uint32_t length);

// GetSourceData converted to volts (see dsoQVGetRealData).
Status GetRealData(Device& device, float* volts1, float* volts2, std::uint32_t length);

// Samples per second of the cached settings, also stored in the device.
double UpdateSampleRate(Device& device);

}  // namespace qv::hard
