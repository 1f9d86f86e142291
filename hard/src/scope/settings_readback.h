// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Fills a device's ScopeSettings from the instrument in one exchange, or writes
// the caller's settings record to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

inline constexpr std::size_t kSettingsRecordSize = 22;  // raw block + connection type

// write == 0: reads the raw block into the device (and into record when not
// null) and unpacks it. write != 0: record (22 bytes) replaces the raw block,
// its first five bytes travel, the block is unpacked once sent.
Status ReadAllSettings(Device& device, std::uint8_t* record, std::uint16_t write);

}  // namespace qv::hard
