// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A UART record that begins mid-character is read from the first idle
// longer than any high run inside a stream of characters.
#include <gtest/gtest.h>

#include "qv/decode/uart_sync.h"

namespace qv::decode {
namespace {

TEST(UartSync, ReadingStartsAfterACharacterOfIdleLine) {
    struct Case {
        std::vector<std::uint8_t> line;
        double idle;
        std::size_t sync;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 1}, 3, 3},            // idle from the start counts
        {{0, 1, 1, 0, 1, 1, 1, 0}, 3, 7},   // a short high run does not
        {{0, 1, 1, 0, 1, 1, 1, 0}, 2.5, 7}, // a fraction of a sample rounds up
        {{0, 1, 0, 1}, 3, 4},               // never idle long enough: nothing is read
        {{}, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(UartSyncSample(c.line, c.idle), c.sync);
    std::vector<std::uint8_t> line = {0, 1, 0, 1, 1, 1, 0, 1};
    HoldIdleUntilSync(line, 3);
    EXPECT_EQ(line, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 0, 1}));
}

TEST(UartSync, TheIdleNeededIsDataParityAndStopBits) {
    EXPECT_EQ(UartSyncBits(UartOptions{9600, 8, Parity::kNone, 1.0}), 9.0);
    EXPECT_EQ(UartSyncBits(UartOptions{9600, 7, Parity::kEven, 2.0}), 10.0);
    EXPECT_EQ(UartSyncBits(UartOptions{9600, 5, Parity::kOdd, 1.5}), 7.5);
}

}  // namespace
}  // namespace qv::decode
