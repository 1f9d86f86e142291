// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/dfu_arm_version.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qv::sim {

// Finds the version digits that directly follow a marker in a flash image, and builds filler
// images carrying the same layout. Only the first marker counts: if too few bytes or a non-digit
// follow, the search ends with nullopt.
std::optional<std::string> ArmVersionFromImage(const FlashModel& flash) {
    const auto& bytes = flash.bytes();
    const auto* marker = reinterpret_cast<const std::uint8_t*>(kArmVersionMarker);
    const auto at = std::search(bytes.begin(), bytes.end(), marker, marker + std::strlen(kArmVersionMarker));
    if (at == bytes.end()) return std::nullopt;
    const auto digits = at + static_cast<std::ptrdiff_t>(std::strlen(kArmVersionMarker));
    // Checked before end is formed, because an iterator must not move past bytes.end().
    if (bytes.end() - digits < static_cast<std::ptrdiff_t>(kArmVersionDigits)) return std::nullopt;
    const auto end = digits + static_cast<std::ptrdiff_t>(kArmVersionDigits);
    if (!std::all_of(digits, end, [](std::uint8_t b) { return std::isdigit(b) != 0; })) return std::nullopt;
    return std::string(digits, end);
}

std::vector<std::uint8_t> ImageWithArmVersion(std::size_t length, const std::string& version) {
    constexpr std::size_t kMarkerOffset = 0x200;
    std::vector<std::uint8_t> bytes(length);
    // The shifted term makes neighbouring 512-byte blocks differ: byte 0 is 0, byte 512 is 6656 +
    // 1, cut to 1.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));
    const std::string marker = std::string(kArmVersionMarker) + version;
    // An image too short for the whole marker and version stays pure filler.
    if (length >= kMarkerOffset + marker.size()) {
        std::copy(marker.begin(), marker.end(), bytes.begin() + kMarkerOffset);
    }
    return bytes;
}

}  // namespace qv::sim
