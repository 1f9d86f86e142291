// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator's rule for the ARM firmware version of a written image: the
// ten ASCII digits that follow the first occurrence of the marker `QVARMVER`
// in the flash. Without the marker, or with anything but ten digits after
// it, the image carries no version and the instrument keeps the one it had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qv/sim/dfu_flash_model.h"

namespace qv::sim {

inline constexpr const char* kArmVersionMarker = "QVARMVER";
inline constexpr std::size_t kArmVersionDigits = 10;

std::optional<std::string> ArmVersionFromImage(const FlashModel& flash);

// An application image of `length` bytes (patterned, not erased flash) that
// carries `version` by that rule, a little way in; for tests and tools that
// need images the simulator recognises. `length` must leave room for it.
std::vector<std::uint8_t> ImageWithArmVersion(std::size_t length, const std::string& version);

}  // namespace qv::sim
