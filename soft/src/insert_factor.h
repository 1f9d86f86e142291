// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace qv::soft {

// Interpolation factor for a time base index and the channels enabled in bits 0 and 1.
double insert_factor(std::uint16_t timeBase, std::uint16_t channelMask);

}  // namespace qv::soft
