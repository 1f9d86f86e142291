// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/dmm_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qv::hard::dmm {
namespace {

// Checks how multimeter replies become readings and how the two short requests are laid out. The
// helper places a case's bytes from reply byte 3 on, and DecodeReading turns them into a value, a
// function number and an over-range flag.
Reply ReplyFrom3(std::vector<std::uint8_t> bytes3to11) {
    Reply r;
    r.received = 12;
    for (std::size_t i = 0; i < bytes3to11.size(); ++i) r.bytes[3 + i] = bytes3to11[i];
    return r;
}

TEST(DmmCodec, Readings) {
    // Bytes 7 to 10 are decimal digits, most significant first, and a 1 in byte 5 makes the value
    // negative. A digit above 9 counts as 0 and sets the over-range flag, so 1, 0x0A, 2, 3 reads
    // as 1023.
    struct Case {
        std::vector<std::uint8_t> bytes;  // reply bytes 3..11
        double value;
        std::int16_t function, overRange;
    } cases[] = {
        {{4, 0, 0, 3, 1, 2, 3, 4, 2}, 1234 * (1.0 / 1000.0 * 1e-3), 4, 0},
        {{4, 0, 1, 3, 1, 2, 3, 4, 2}, -1.0 * 1234 * (1.0 / 1000.0 * 1e-3), 4, 0},
        {{2, 0, 0, 0xFF, 0, 0, 1, 2, 3}, 120000.0, 2, 0},
        {{7, 0, 0, 0, 1, 0x0A, 2, 3, 9}, 1023.0, 7, 1},
        {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4}, 0.0, 1, 1},
        {{3, 9, 0, 0, 9, 9, 9, 9, 0}, 9999 * 1e-9, 3, 0},
        {{3, 9, 0, 2, 5, 0, 0, 0, 1}, 5000 * (1.0 / 100.0 * 1e-6), 3, 0},
    };
    for (const auto& c : cases) {
        const Reading r = DecodeReading(ReplyFrom3(c.bytes));
        // The comparison is exact, so the expected values spell out their scale products instead
        // of rounded decimals.
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.function, c.function);
        EXPECT_EQ(r.overRange, c.overRange);
    }
    EXPECT_DOUBLE_EQ(DecodeReading(ReplyFrom3(cases[0].bytes)).value, 0.001234);
}

TEST(DmmCodec, Requests) {
    // Only the low byte of the function number is sent: 0x0107 selects 7.
    const Request sel = EncodeSelect(0x0107);
    EXPECT_EQ(sel.length, 5u);
    const std::vector<std::uint8_t> a(sel.bytes.begin(), sel.bytes.begin() + 5);
    EXPECT_EQ(a, (std::vector<std::uint8_t>{0, 5, 1, 0, 7}));
    const Request q = EncodeReadingQuery();
    const std::vector<std::uint8_t> b(q.bytes.begin(), q.bytes.begin() + 5);
    EXPECT_EQ(b, (std::vector<std::uint8_t>{0, 5, 1, 1, 0}));
}

}  // namespace
}  // namespace qv::hard::dmm
