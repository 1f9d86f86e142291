// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "insert_factor.h"

namespace qv::soft {

namespace {
constexpr double kOneChannel[8] = {125.0, 50.0, 25.0, 12.5, 5.0, 2.5, 1.25, 1.0};
constexpr double kTwoChannels[8] = {250.0, 100.0, 50.0, 25.0, 10.0, 5.0, 2.5, 1.0};
}  // namespace

double insert_factor(std::uint16_t timeBase, std::uint16_t channelMask) {
    // Later indices lie past both tables and mean no stretching.
    if (timeBase > 7) return 1.0;
    const bool both = (channelMask & 3u) == 3u;
    return both ? kTwoChannels[timeBase] : kOneChannel[timeBase];
}

}  // namespace qv::soft
