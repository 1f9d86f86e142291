// The acquisition call: one frame read, the reconstruction of fast time
// bases, and the measurements of the enabled channels.
#pragma once

#include <cstdint>

namespace qv::hard {

// One frame into out1/out2 (see dsoQVGetSourceData in QVHardDll.h). Returns
// 1, or 0 when the frame read failed or, at a time base that interpolates,
// `length` does not fit the interpolated record.
std::int16_t GetSourceData(std::uint16_t dev, std::int16_t* out1, std::int16_t* out2, std::uint32_t length);

// GetSourceData converted to volts (see dsoQVGetRealData).
std::int16_t GetRealData(std::uint16_t dev, float* volts1, float* volts2, std::uint32_t length);

// Samples per second of the cached settings, also stored in the slot.
double UpdateSampleRate(std::uint16_t dev);

}  // namespace qv::hard
