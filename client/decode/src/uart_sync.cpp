// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/decode/uart_sync.h"

#include <algorithm>

namespace qv::decode {

// Finds where a UART line has been high long enough to trust the next falling edge as a start bit,
// and overwrites everything before that with idle level.
double UartSyncBits(const UartOptions& options) {
    return options.dataBits + (options.parity == Parity::kNone ? 0.0 : 1.0) + options.stopBits;
}

// Returns the index just past the first long enough high run, or the line's length if there is
// none.
std::size_t UartSyncSample(const std::vector<std::uint8_t>& line, double idleSamples) {
    double run = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        run = line[i] ? run + 1.0 : 0.0;
        if (run >= idleSamples) return i + 1;
    }
    return line.size();
}

void HoldIdleUntilSync(std::vector<std::uint8_t>& line, double idleSamples) {
    const std::size_t sync = UartSyncSample(line, idleSamples);
    // Without a sync point this fills the whole line, so no character is decoded.
    std::fill(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(sync), std::uint8_t{1});
}

}  // namespace qv::decode
