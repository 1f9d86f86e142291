// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Channel alignment: positions of the other channels derived from the reference channel's.
#pragma once

#include <cstdint>

namespace qv::soft {

// positions: 4 entries. Model codes select the offset groups (see the public header).
void derive_positions(std::uint16_t timeBase, std::uint16_t reference, std::int32_t* positions, std::uint16_t model);
void derive_positions_by_pattern(std::uint16_t timeBase, std::uint16_t reference, std::uint16_t channelMask,
                                 std::int32_t* positions, std::uint16_t model);

}  // namespace qv::soft
