// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Groups 1 and 2: the multimeter reading and the signal generator.
#include <gtest/gtest.h>

#include "request_builder.h"

namespace qv::sim {
namespace {

using test::Ask;
using test::Req;
using test::Send;

// Sends raw requests to an in-process Instrument and compares the reply bytes and the stored
// state. Req builds a request, Send delivers it where no answer is wanted or it should be ignored,
// and Ask returns the reply. Settings are written and then read back through the matching query.
// The arbitrary waveform goes in both forms, one long TCP message or a series of USB packets, and
// both must store the same 512 samples.
TEST(Multimeter, FunctionSelectAndReading) {
    InstrumentState s = DefaultInstrumentState();
    s.dmmReadings[4] = DmmReading{true, -1, {0, 0, 1, 0x0A}, 3};
    Instrument m(s);
    EXPECT_FALSE(Send(m, Req(1, 0, 4, {}, 5)).reply);
    EXPECT_EQ(m.state().dmmFunction, 4);
    auto r = Ask(m, Req(1, 1, 0, {}, 5));
    ASSERT_GE(r.size(), 12u);
    // Byte 3 is the selected function, 0xFF is the reading's -1 as a two's complement byte, then
    // come the four digits and the closing 3.
    EXPECT_EQ((std::vector<std::uint8_t>(r.begin() + 3, r.begin() + 12)),
              (std::vector<std::uint8_t>{4, 0, 1, 0xFF, 0, 0, 1, 0x0A, 3}));
    // A function without a configured reading shows 0000.
    Send(m, Req(1, 0, 77, {}, 5));
    r = Ask(m, Req(1, 1, 0, {}, 5));
    EXPECT_EQ(r[3], 77);
    // The four digit bytes are unsigned, so their sum is 0 only if each one is 0.
    EXPECT_EQ(r[7] + r[8] + r[9] + r[10], 0);
    EXPECT_TRUE(Send(m, Req(1, 1, 0, {}, 4)).ignored);
}

TEST(Generator, SettingsSetAndQueried) {
    Instrument m;
    struct Case {
        std::uint8_t code;
        std::vector<std::uint8_t> params;  // bytes 5.. of the set request and of the reply
    };
    // Multi-byte values are low byte first: 0xD0, 0x07 is 0x07D0 = 2000, and 0xF4, 0x01 is 500,
    // followed by its sign flag 1.
    const Case cases[] = {
        {0, {3, 0}},
        {1, {0xD0, 0x07, 0, 0}},
        {2, {0x10, 0x27}},
        {3, {0xF4, 0x01, 1}},
        {4, {30}},
        {5, {70}},
        {6, {10, 20, 30}},
        {8, {1}},
    };
    for (const auto& c : cases) {
        auto set = Req(2, 0, c.code);
        std::copy(c.params.begin(), c.params.end(), set.begin() + 5);
        EXPECT_FALSE(Send(m, set).reply);
        auto reply = Ask(m, Req(2, 1, c.code));
        ASSERT_EQ(reply.size(), 64u) << int(c.code);
        EXPECT_EQ(reply[3], c.code);
        EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 5, reply.begin() + 5 + c.params.size()), c.params)
            << int(c.code);
    }
    // The loop compares bytes only, so a value misread on the way in and written back the same way
    // would pass it. The stored numbers settle the byte order and the sign.
    EXPECT_EQ(m.state().generator.frequency, 2000u);
    EXPECT_EQ(m.state().generator.offset, 500);
    EXPECT_TRUE(m.state().generator.offsetNegative);
    EXPECT_TRUE(Send(m, Req(2, 1, 9)).ignored);
}

std::array<std::int16_t, 512> Ramp() {
    std::array<std::int16_t, 512> w{};
    // Runs from -16384 to 16320 in steps of 64. No two samples are equal and both signs occur, so
    // a swapped, shifted or sign-damaged sample shows up.
    for (int i = 0; i < 512; ++i) w[i] = static_cast<std::int16_t>(i * 64 - 16384);
    return w;
}

TEST(Generator, ArbitraryWaveformTcpForm) {
    Instrument m;
    const auto wave = Ramp();
    // Six header bytes and 512 samples of two bytes: 6 + 1024 = 1030.
    std::vector<std::uint8_t> r(1030, 0);
    r[0] = 0x55;
    r[1] = 0;
    r[2] = 2;
    r[4] = 7;
    r[5] = 2;
    for (int i = 0; i < 512; ++i) {
        r[6 + 2 * i] = static_cast<std::uint8_t>(wave[i]);
        // The first sample, -16384, is 0xC000 and goes out as 0x00, 0xC0.
        r[7 + 2 * i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(wave[i]) >> 8);
    }
    Send(m, r, Transport::Tcp);
    ASSERT_EQ(m.state().generator.arbitrary.count(2), 1u);
    EXPECT_EQ(m.state().generator.arbitrary[2], wave);
    // One byte short, the last sample is incomplete and the whole message is ignored.
    r.resize(1029);
    EXPECT_TRUE(Send(m, r, Transport::Tcp).ignored);
}

// The USB form: 18 packets of one chunk each, numbered 1..18.
std::vector<std::vector<std::uint8_t>> UsbArbPackets(std::uint8_t number, const std::array<std::int16_t, 512>& w) {
    std::vector<std::vector<std::uint8_t>> packets;
    for (int k = 0; k < 18; ++k) {
        // Packets 1 to 17 carry 29 samples each, 6 + 58 = 64 bytes. That makes 493, so the last
        // one carries the remaining 19 in 6 + 38 = 44 bytes.
        const std::size_t size = k == 17 ? 44 : 64;
        std::vector<std::uint8_t> p(size, 0);
        p[0] = static_cast<std::uint8_t>(k + 1);
        p[1] = static_cast<std::uint8_t>(size);
        p[2] = 2;
        p[4] = 7;
        p[5] = number;
        const int count = k == 17 ? 19 : 29;
        for (int i = 0; i < count; ++i) {
            // Packet k starts at sample 29 * k; the last starts at 493 and ends at 511.
            const auto v = static_cast<std::uint16_t>(w[29 * k + i]);
            p[6 + 2 * i] = static_cast<std::uint8_t>(v);
            p[7 + 2 * i] = static_cast<std::uint8_t>(v >> 8);
        }
        packets.push_back(p);
    }
    return packets;
}

TEST(Generator, ArbitraryWaveformUsbForm) {
    Instrument m;
    const auto wave = Ramp();
    for (const auto& p : UsbArbPackets(1, wave)) Send(m, p);
    ASSERT_EQ(m.state().generator.arbitrary.count(1), 1u);
    EXPECT_EQ(m.state().generator.arbitrary[1], wave);

    // A lost packet spoils the download: nothing is stored.
    auto packets = UsbArbPackets(5, wave);
    // Index 7 is the packet numbered 8, so the numbering jumps from 7 to 9.
    packets.erase(packets.begin() + 7);
    for (const auto& p : packets) Send(m, p);
    EXPECT_EQ(m.state().generator.arbitrary.count(5), 0u);
}

}  // namespace
}  // namespace qv::sim
