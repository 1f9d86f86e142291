// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Settings records for tests: sensible defaults, changed field by field.
#pragma once

#include <cstdint>
#include <vector>

#include "QVSoftDll.h"

namespace qv::soft::test {

inline CaptureControl capture(std::uint32_t length, std::uint16_t percent, std::uint16_t timeBase = 0,
                              std::uint16_t mask = 1) {
    // Value-initialised, so a field not set below is zero instead of indeterminate.
    CaptureControl c{};
    c.channelMask = mask;
    c.timeBase = timeBase;
    c.triggerSource = 0;
    c.triggerPosPercent = percent;
    c.triggerLevel = 127;  // searched code 128
    c.triggerSlope = 0;
    c.recordLength = length;
    c.positionOnly = 0;
    return c;
}

// Sawtooth whose sample i holds i % period: with the default, sample 300 holds 44, so a value
// identifies its index only within one period. The period must not be 0.
inline std::vector<std::uint16_t> ramp(std::size_t n, int period = 256) {
    std::vector<std::uint16_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint16_t>(i % static_cast<std::size_t>(period));
    return v;
}

}  // namespace qv::soft::test
