// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// "0x" and upper-case hex digits, zero-padded to `digits` (0: as few as
// needed): how the engine's messages show addresses, sizes and codes.
#pragma once

#include <cstdint>
#include <string>

#include "qv/updater/text_format.h"

namespace qv::dfu {

inline std::string HexText(std::uint64_t value, int digits) {
    return updater::Format("0x%0*llX", digits, static_cast<unsigned long long>(value));
}

inline std::string Hex32(std::uint32_t value) { return HexText(value, 8); }

}  // namespace qv::dfu
