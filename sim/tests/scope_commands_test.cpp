// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Group 0: settings block, setting commands, autoset and zero calibration.
#include <gtest/gtest.h>

#include "qv/sim/scope_frame.h"
#include "request_builder.h"

namespace qv::sim {
namespace {

using test::Ask;
using test::Req;
using test::Send;

// Setting n of the block is expected at reply byte 4 + n, behind the echoed number in byte 3.
TEST(ScopeCommands, ReadAllSettingsSendsTheBlock) {
    Instrument m;
    auto r = Ask(m, Req(0, 1, 21));
    ASSERT_EQ(r.size(), 64u);
    EXPECT_EQ(r[3], 21);
    const auto block = DefaultScopeBlock();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), r.begin() + 4));
    EXPECT_EQ(r[4 + 15], 150);  // trigger in the middle: 150/300
}

// Five parameters from byte 5 fill the ten-byte packet exactly. Offset 5 keeping its default of
// 100 shows that the copy stops there.
TEST(ScopeCommands, WriteAllSettingsTakesTheFirstFiveBytes) {
    Instrument m;
    EXPECT_FALSE(Send(m, Req(0, 0, 21, {0, 1, 3, 1, 8})).reply);
    const auto& b = m.state().scope;
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(b[4], 8);
    EXPECT_EQ(b[5], 100);  // untouched
}

TEST(ScopeCommands, EverySettingSetAndQueriedInItsWidth) {
    struct Case {
        std::uint8_t number;
        std::uint32_t value;
        int width;
        std::size_t blockOffset;
    };
    // Numbers and block offsets agree up to 14. Number 15 fills block bytes 15 and 16 and has its
    // own test, so 16, 17 and 18 sit at 17, 18 and 19. Values stay below 256 because one block
    // byte is compared with the whole value.
    const Case cases[] = {
        {0, 0, 1, 0},   {1, 1, 1, 1},    {2, 2, 1, 2},   {3, 1, 1, 3},   {4, 9, 1, 4},   {5, 42, 1, 5},
        {6, 0, 1, 6},   {10, 3, 1, 10},  {11, 200, 1, 11}, {12, 0, 2, 12}, {13, 2, 2, 13}, {14, 9, 2, 14},
        {16, 1, 2, 17}, {17, 1, 2, 18},  {18, 1, 2, 19}, {20, 0, 1, 20},
    };
    for (const auto& c : cases) {
        Instrument m;
        auto set = Req(0, 0, c.number, {static_cast<std::uint8_t>(c.value), static_cast<std::uint8_t>(c.value >> 8)});
        EXPECT_FALSE(Send(m, set).reply);
        EXPECT_EQ(m.state().scope[c.blockOffset], c.value) << int(c.number);
        auto reply = Ask(m, Req(0, 1, c.number));
        ASSERT_EQ(reply.size(), 64u);
        EXPECT_EQ(reply[3], c.number);
        std::uint32_t got = 0;
        // Joins the reply bytes low byte first. For 9 in width 2 that is 9 | 0 << 8, so a stray
        // high byte would fail the comparison.
        for (int i = 0; i < c.width; ++i) got |= static_cast<std::uint32_t>(reply[4 + i]) << (8 * i);
        EXPECT_EQ(got, c.value) << int(c.number);
    }
}

TEST(ScopeCommands, HorizontalPositionKeepsItsSign) {
    Instrument m;
    // The magnitude comes low byte first and the sign in a third byte: 0x96, 0x00, 0x01 is -150.
    // The sign lives outside the block, in triggerHPosNegative. The later 0x2C, 0x01, 0x00 is +300
    // and must clear that flag again.
    Send(m, Req(0, 0, 15, {0x96, 0x00, 0x01}));
    EXPECT_EQ(m.state().scope[15], 0x96);
    EXPECT_EQ(m.state().scope[16], 0x00);
    EXPECT_TRUE(m.state().triggerHPosNegative);
    auto r = Ask(m, Req(0, 1, 15));
    EXPECT_EQ(r[4], 0x96);
    EXPECT_EQ(r[5], 0x00);
    EXPECT_EQ(r[6], 0x01);
    Send(m, Req(0, 0, 15, {0x2C, 0x01, 0x00}));
    EXPECT_FALSE(m.state().triggerHPosNegative);
    EXPECT_EQ(m.state().scope[16], 0x01);
}

TEST(ScopeCommands, ActionsAndUnknownNumbers) {
    Instrument m;
    Send(m, Req(0, 0, 23));
    EXPECT_EQ(m.state().counters.zeroCalibrations, 1u);
    EXPECT_TRUE(Send(m, Req(0, 1, 24)).ignored);
    EXPECT_TRUE(Send(m, Req(0, 0, 200)).ignored);
    EXPECT_TRUE(Send(m, Req(0, 1, 14, {}, 9)).ignored);  // shorter than a scope packet
}

TEST(ScopeCommands, AutosetFitsTheSignals) {
    InstrumentState s = DefaultInstrumentState();
    s.scope[4] = 0;   // 10 mV/div: far too sensitive
    s.scope[14] = 20; // far too slow
    s.signals[0] = SignalSpec{Waveform::Sine, 10e3, 4.0, 1.0, 0.0, 0.5, {}};
    s.scope[6] = 0;   // channel 2 off
    Instrument m(s);
    Send(m, Req(0, 0, 19));
    const auto& b = m.state().scope;
    EXPECT_EQ(m.state().counters.autosets, 1u);
    EXPECT_EQ(b[4], 6);   // 1 V/div: 4 V in four divisions
    // Three periods of 100 us in twelve divisions: 50 us/div.
    EXPECT_EQ(b[14], 12);
    EXPECT_NEAR(SecondsPerDivision(b[14]), 50e-6, 1e-12);
    // The signal's middle (1 V) sits on the centre line and the trigger level on it.
    const double zero = ZeroLevel(b[5]);
    // A division is 32 levels, so at 1 V/div the 1 V offset lies 32 levels above zero, and zero
    // must land near 96. One position step moves it by 1.27 levels, hence the tolerance of 1.5.
    EXPECT_NEAR(zero + 1.0 / VoltsPerDivision(b[4]) * 32.0, 128.0, 1.5);
    EXPECT_NEAR(TriggerLevel(b[20]), 128.0, 1.5);
    EXPECT_EQ(b[17], 0);
}

TEST(ScopeScales, IndexTables) {
    // The entries checked fit a 1-2-5 series: five steps up from 10 mV (20, 50, 100, 200, 500)
    // give index 5.
    EXPECT_DOUBLE_EQ(VoltsPerDivision(0), 0.01);
    EXPECT_DOUBLE_EQ(VoltsPerDivision(5), 0.5);
    EXPECT_DOUBLE_EQ(VoltsPerDivision(10), 20.0);
    EXPECT_DOUBLE_EQ(SecondsPerDivision(0), 5e-9);
    EXPECT_DOUBLE_EQ(SecondsPerDivision(7), 1e-6);
    EXPECT_DOUBLE_EQ(SecondsPerDivision(9), 5e-6);
    // Position byte 0 -> chPos 254, 100 -> 127, 200 -> 0 on the host side.
    EXPECT_EQ(ZeroLevel(0), 1.0);
    EXPECT_EQ(ZeroLevel(100), 128.0);
    EXPECT_EQ(ZeroLevel(200), 255.0);
    EXPECT_EQ(TriggerLevel(0), 0.0);
    EXPECT_EQ(TriggerLevel(100), 128.0);
    EXPECT_EQ(TriggerLevel(200), 255.0);
    // Point spacing: 100 points per division unless the sample rate is slower.
    EXPECT_DOUBLE_EQ(FramePointSeconds(7, 2), 1e-8);
    // At 5 ns/div a hundredth of a division would be 0.05 ns, so the sample spacing decides. At
    // index 6 it would be 5 ns, which holds for a second argument of 1 but not of 2.
    EXPECT_DOUBLE_EQ(FramePointSeconds(0, 1), 4e-9);
    EXPECT_DOUBLE_EQ(FramePointSeconds(0, 2), 8e-9);
    EXPECT_DOUBLE_EQ(FramePointSeconds(6, 2), 1e-8);
    EXPECT_DOUBLE_EQ(FramePointSeconds(6, 1), 5e-9);
}

}  // namespace
}  // namespace qv::sim
