// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Writing an FPGA bitstream with the guard value the export requires.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "qv/client/instrument.h"

namespace qv::client {

inline constexpr std::size_t kMaxBitstreamBytes = (1u << 20) - 1;

// Sends `bitstream` (about 3 s plus one transfer per 48 bytes) and returns
// the FPGA version the instrument reports afterwards. The export blocks: it
// runs on a thread of its own while `progress` is told, every 100 ms, the
// share done as estimated from the time that takes (0 .. 0.99).
int UpdateFpga(const Instrument& instrument, const std::vector<std::uint8_t>& bitstream,
               const std::function<void(double)>& progress);

}  // namespace qv::client
