// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "clipped_channels.h"

#include <algorithm>

#include "qv/client/scope_scales.h"

namespace qvscope {

bool Clipped(const std::vector<std::int16_t>& samples) {
    // One sample at an end code is enough: 0 counts, 1 does not. An empty record is not clipped.
    return std::any_of(samples.begin(), samples.end(),
                       [](std::int16_t s) { return s <= 0 || s >= qv::client::kHighestSample; });
}

std::array<bool, 2> ClippedChannels(const std::array<std::vector<std::int16_t>, 2>& samples,
                                    const std::array<bool, 2>& on) {
    // The switch is tested first, so samples held for a channel that is off are not even looked
    // at.
    return {on[0] && Clipped(samples[0]), on[1] && Clipped(samples[1])};
}

}  // namespace qvscope
