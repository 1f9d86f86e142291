#include "qv/sim/dfu_arm_version.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qv::sim {

std::optional<std::string> ArmVersionFromImage(const FlashModel& flash) {
    const auto& bytes = flash.bytes();
    const auto* marker = reinterpret_cast<const std::uint8_t*>(kArmVersionMarker);
    const auto at = std::search(bytes.begin(), bytes.end(), marker, marker + std::strlen(kArmVersionMarker));
    if (at == bytes.end()) return std::nullopt;
    const auto digits = at + static_cast<std::ptrdiff_t>(std::strlen(kArmVersionMarker));
    if (bytes.end() - digits < static_cast<std::ptrdiff_t>(kArmVersionDigits)) return std::nullopt;
    const auto end = digits + static_cast<std::ptrdiff_t>(kArmVersionDigits);
    if (!std::all_of(digits, end, [](std::uint8_t b) { return std::isdigit(b) != 0; })) return std::nullopt;
    return std::string(digits, end);
}

}  // namespace qv::sim
