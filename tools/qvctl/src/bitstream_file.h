// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The bitstream file `qvctl fpga-update` is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvctl {

// Reads the bitstream; throws UsageError for a missing, empty or too large file.
std::vector<std::uint8_t> ReadBitstream(const std::string& path);

}  // namespace qvctl
