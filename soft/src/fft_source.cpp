// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <algorithm>

#include "utilities.h"

namespace qv::soft {

bool fft_source(const std::uint16_t* samples, std::uint32_t centre, std::uint16_t* out) {
    if (centre < 300) return false;
    const std::uint16_t* from = samples + (static_cast<std::size_t>(centre) - 300);
    std::copy(from, from + 600, out);
    return true;
}

}  // namespace qv::soft
