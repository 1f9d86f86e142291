// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Which channels of a frame as read are clipped: a sample at either end of
// the screen's 0..255 codes or past them (a signal off the screen reads down
// to about -35 and up to about 291). Measurements of such a channel are
// taken of a cut signal and look plausible while wrong.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qvscope {

bool Clipped(const std::vector<std::int16_t>& samples);

// Each channel that is on, by Clipped; one that is off is not.
std::array<bool, 2> ClippedChannels(const std::array<std::vector<std::int16_t>, 2>& samples,
                                    const std::array<bool, 2>& on);

}  // namespace qvscope
