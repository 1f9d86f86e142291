// Fills a slot's ScopeSettings from the instrument in one exchange, or writes
// the caller's settings record to it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::hard {

inline constexpr std::size_t kSettingsRecordSize = 22;  // raw block + connection type

// write == 0: reads the raw block into the slot (and into record when not
// null), unpacks it and returns 1. write != 0: record (22 bytes) replaces the
// raw block, its first five bytes travel, the block is unpacked once sent.
// Returns 0 on any failure.
std::int16_t ReadAllSettings(std::uint16_t dev, std::uint8_t* record, std::uint16_t write);

// Rebuilds the slot's unpacked settings from its raw block.
void UnpackScopeSettings(std::uint16_t dev);

}  // namespace qv::hard
