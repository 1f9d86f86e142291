// Calibration values and the zero-calibration block (system group).
#pragma once

#include <cstdint>

#include "qv/platform/clock.h"

namespace qv::hard {

inline constexpr std::uint32_t kZeroCaliReplyGapMs = 100;  // before reading packets 2, 3 …

std::int16_t WriteDeviceCali(std::uint16_t dev, const float* values, std::uint16_t type);
std::int16_t GetDeviceCali(std::uint16_t dev, float* values, std::uint16_t type);
std::int16_t ZeroCali(std::uint16_t dev, std::uint8_t* block, std::uint32_t taggedLength,
                      platform::SleepFunction wait = platform::SleepMs);

}  // namespace qv::hard
