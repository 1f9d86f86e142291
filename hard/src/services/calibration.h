// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Calibration values and the zero-calibration block (system group).
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"
#include "qv/platform/clock.h"

namespace qv::hard {

inline constexpr std::uint32_t kZeroCaliReplyGapMs = 100;  // before reading packets 2, 3 …

// The length of the request sent.
Outcome<std::int16_t> WriteDeviceCali(Device& device, const float* values, std::uint16_t type);
Status GetDeviceCali(Device& device, float* values, std::uint16_t type);
// The block's length (written, or read as the instrument gave it).
Outcome<std::int16_t> ZeroCali(Device& device, std::uint8_t* block, std::uint32_t taggedLength,
                               platform::SleepFunction wait = platform::SleepMs);

}  // namespace qv::hard
