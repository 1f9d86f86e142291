// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// An analog channel read as a logic line: a threshold in volts with
// hysteresis, and the lines packed as the decoders take them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qv::decode {

struct LogicLevelRule {
    double thresholdV = 1.65;
    double hysteresisV = 0.2;  // the width of the band about the threshold in which the level holds
};

// One 0/1 level per sample. The level changes only where the signal crosses
// threshold + hysteresis/2 upwards or threshold - hysteresis/2 downwards;
// the first sample, which has no level before it, is 1 when it lies at or
// above the threshold.
std::vector<std::uint8_t> ThresholdLine(std::span<const double> volts, const LogicLevelRule& rule);

// The lines as one byte per sample, line k in bit k (at most 8 lines, all
// as long as the first; a shorter one reads as low where it ends).
std::vector<std::uint8_t> PackLines(std::span<const std::vector<std::uint8_t>> lines);

}  // namespace qv::decode
