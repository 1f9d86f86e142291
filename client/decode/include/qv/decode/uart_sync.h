// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where a UART line can be read from in a record that may begin in the
// middle of a character: a receiver that starts listening mid-stream takes
// a data bit's falling edge for a start bit and stays out of step until the
// line idles, so reading begins once the line has been high for longer than
// it ever is inside a stream of characters: all data bits, the parity bit
// and the stop bits of a 0xFF character. The next falling edge is then a
// start bit.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/decode/decode_config.h"

namespace qv::decode {

// The bit times of the longest high run inside a stream of characters:
// data, parity and stop bits.
double UartSyncBits(const UartOptions& options);

// The first sample after the line (0/1 levels) has been high for
// `idleSamples` samples in a row, counted from the start of the record; the
// line's length when it never is.
std::size_t UartSyncSample(const std::vector<std::uint8_t>& line, double idleSamples);

// The line with everything before UartSyncSample held at idle (high).
void HoldIdleUntilSync(std::vector<std::uint8_t>& line, double idleSamples);

}  // namespace qv::decode
