// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Malformed and random requests: ignored or answered, never a crash.
#include <gtest/gtest.h>

#include "request_builder.h"

namespace qv::sim {
namespace {

using test::Req;
using test::Send;

TEST(Robustness, MalformedRequestsAreIgnored) {
    Instrument m;
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {0, 10, 3},
        {0, 10, 3, 1},
        {0, 10, 9, 1, 0, 0, 0, 0, 0, 0},   // unknown group
        Req(3, 0, 9, {'A', 'B'}),          // serial number write cut to 10 of its 37 bytes
        Req(3, 1, 99),                     // unknown system query
        Req(3, 0, 99),
    };
    for (const auto& r : cases) {
        Outcome o = Send(m, r);
        EXPECT_TRUE(o.ignored) << r.size();
        EXPECT_FALSE(o.reply);
    }
    EXPECT_TRUE(m.Handle(nullptr, 10, Transport::Usb).ignored);
}

TEST(Robustness, RandomBytesNeverBreakTheModel) {
    Instrument m;
    NoiseSource rng(7);
    std::vector<std::uint8_t> r;
    for (int i = 0; i < 20000; ++i) {
        r.resize(rng.Next() % 80);
        for (auto& b : r) b = static_cast<std::uint8_t>(rng.Next());
        if (r.size() > 2 && (i & 1)) r[2] &= 3;  // reach the real groups often
        if (r.size() > 1 && (i & 2)) r[1] = static_cast<std::uint8_t>(r.size());
        const Transport t = (i & 4) ? Transport::Tcp : Transport::Usb;
        Outcome o = m.Handle(r.data(), r.size(), t);
        if (o.reply && !o.isFrame) {
            EXPECT_LE(o.reply->size(), 64u);
        }
    }
    EXPECT_LE(m.state().zeroCalibration.size(), 255u);
}

}  // namespace
}  // namespace qv::sim
