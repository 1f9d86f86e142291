// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Writing an FPGA bitstream with the guard value the export requires.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instrument.h"

namespace qvctl {

inline constexpr std::size_t kMaxBitstreamBytes = (1u << 20) - 1;

// Reads the bitstream; throws UsageError for a missing, empty or too large file.
std::vector<std::uint8_t> ReadBitstream(const std::string& path);

// Sends it (about 3 s plus one transfer per 48 bytes) with a progress bar
// estimated from the time that takes, and returns the FPGA version the
// instrument reports afterwards.
int UpdateFpga(const Instrument& instrument, const std::vector<std::uint8_t>& bitstream);

}  // namespace qvctl
