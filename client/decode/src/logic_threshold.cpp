// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/decode/logic_threshold.h"

#include <algorithm>

namespace qv::decode {

// Reduces sampled volts to logic levels and packs several such lines into one byte per sample.
// ThresholdLine uses hysteresis, so between its two limits a sample keeps the level before it:
// with a threshold of 1.5 V and 0.2 V of hysteresis, the line rises above 1.6 V and falls below
// 1.4 V. PackLines then puts line k in bit k.
std::vector<std::uint8_t> ThresholdLine(std::span<const double> volts, const LogicLevelRule& rule) {
    std::vector<std::uint8_t> levels(volts.size());
    if (volts.empty()) return levels;
    const double half = std::max(rule.hysteresisV, 0.0) / 2.0;
    const double rise = rule.thresholdV + half;
    const double fall = rule.thresholdV - half;
    // The first sample has no level before it, so the bare threshold decides.
    bool high = volts[0] >= rule.thresholdV;
    for (std::size_t i = 0; i < volts.size(); ++i) {
        if (high && volts[i] < fall) high = false;
        else if (!high && volts[i] > rise) high = true;
        levels[i] = high ? 1 : 0;
    }
    return levels;
}

// The first line sets the length; a shorter line reads as 0 past its end. Lines {1,0} and {1,1}
// pack to 3 and 2.
std::vector<std::uint8_t> PackLines(std::span<const std::vector<std::uint8_t>> lines) {
    if (lines.empty()) return {};
    std::vector<std::uint8_t> packed(lines[0].size(), 0);
    // A byte has room for eight lines; further ones are ignored.
    const std::size_t count = std::min<std::size_t>(lines.size(), 8);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t n = std::min(packed.size(), lines[k].size());
        for (std::size_t i = 0; i < n; ++i) {
            if (lines[k][i]) packed[i] |= static_cast<std::uint8_t>(1u << k);
        }
    }
    return packed;
}

}  // namespace qv::decode
