// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A frame's worth of sample codes for the core tests: a sine about code 128.
#pragma once

#include <QVHardDll.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace qvscope {

// `cycles` periods over the record, `amplitude` codes high, rising through
// 128 at point `phase`.
inline std::vector<std::int16_t> SineCodes(double cycles, double amplitude, double phase = 0.0) {
    constexpr int kLength = QV_FRAME_LENGTH;
    std::vector<std::int16_t> codes(kLength);
    for (int i = 0; i < kLength; ++i) {
        codes[i] = static_cast<std::int16_t>(
            std::lround(128 + amplitude * std::sin(2 * std::numbers::pi * cycles * (i - phase) / kLength)));
    }
    return codes;
}

}  // namespace qvscope
