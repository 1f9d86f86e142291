// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/settings_block_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::hard::scope_settings {
namespace {

// Checks the decoding of the settings block, in which one reply carries the scope's settings
// together, and the requests that read and write it. Unpack takes the bytes from rawSettings and
// fills the named fields of the same structure, using the scale and coupling helpers tested on
// their own first. Expected values depend on single-precision constants, so changing a scale to
// double can shift a truncated result by one.
TEST(SettingsCodec, SinglePrecisionScales) {
    struct Pos {
        std::uint8_t raw;
        std::int16_t pos;
        // The level is an unsigned byte, so for raw 255 the -70 wraps to 256 - 70 = 186.
        std::uint8_t level;
    } cases[] = {{0, 254, 255}, {100, 127, 127}, {200, 0, 0}, {1, 253, 253}, {199, 1, 1}, {255, -70, 186}};
    for (const auto& c : cases) {
        EXPECT_EQ(UnpackChannelPos(c.raw), c.pos) << int(c.raw);
        EXPECT_EQ(UnpackTriggerLevel(c.raw), c.level) << int(c.raw);
    }
    EXPECT_EQ(UnpackTriggerHPos(300), 1.0f);
    EXPECT_EQ(UnpackTriggerHPos(150), 0.5f);
    EXPECT_EQ(UnpackTriggerHPos(0), 0.0f);
    // 1/300 rounded to single precision.
    EXPECT_EQ(UnpackTriggerHPos(1), static_cast<float>(0.0033333334140479565));
    // This is 1.275 in single precision, slightly too small: 200 times it falls just short of 255,
    // so raw 0 gives position 254.
    EXPECT_EQ(kSamplesPerInstrumentStep, 1.2749999761581421);
}

// Codes other than 0 and 1 all land on 2, shown here by 7.
TEST(SettingsCodec, CouplingSwapsZeroAndOne) {
    EXPECT_EQ(UnpackCoupling(0), 1);
    EXPECT_EQ(UnpackCoupling(1), 0);
    EXPECT_EQ(UnpackCoupling(2), 2);
    EXPECT_EQ(UnpackCoupling(7), 2);
}

TEST(SettingsCodec, UnpackWholeBlock) {
    ScopeSettings s;
    // Set beforehand so that an Unpack that cleared it would be noticed.
    s.autoSetPending = 1;
    // Six bytes per channel, then the shared settings; horizontal position alone takes two bytes,
    // low first, so 0x2C 0x01 is 300. Out-of-range flags are included on purpose: 5 and 9 must
    // both decode to 1.
    const std::uint8_t raw[21] = {
        0, 7, 3, 9, 8, 0,         // channel 1: off, coupling 7, probe 3, bw on, volt 8, pos 0
        5, 0, 1, 0, 2, 200,       // channel 2: on, coupling 0, probe 1, bw off, volt 2, pos 200
        1, 9, 17, 0x2C, 0x01, 1,  // run, yt 9 → 2, time/div 17, hpos 300, source 1
        4, 3, 100,                // slope 4 → 2, sweep 3 → 1, level 100
    };
    std::copy(std::begin(raw), std::end(raw), s.rawSettings.begin());
    Unpack(s);
    EXPECT_EQ(s.chOnOff[0], 0);
    EXPECT_EQ(s.chCouple[0], 2);
    EXPECT_EQ(s.chProbe[0], 3);
    EXPECT_EQ(s.chBWLimit[0], 1);
    EXPECT_EQ(s.chVolt[0], 8);
    EXPECT_EQ(s.chPos[0], 254);
    EXPECT_EQ(s.chOnOff[1], 1);
    EXPECT_EQ(s.chCouple[1], 1);
    EXPECT_EQ(s.chProbe[1], 1);
    EXPECT_EQ(s.chBWLimit[1], 0);
    EXPECT_EQ(s.chVolt[1], 2);
    EXPECT_EQ(s.chPos[1], 0);
    EXPECT_EQ(s.runStop, 1);
    EXPECT_EQ(s.ytFormat, 2);
    EXPECT_EQ(s.timeDiv, 17);
    EXPECT_EQ(s.triggerHPos, 1.0f);
    EXPECT_EQ(s.triggerSource, 1);
    EXPECT_EQ(s.triggerSlope, 2);
    EXPECT_EQ(s.triggerSweep, 1);
    EXPECT_EQ(s.triggerVPos, 127);
    EXPECT_EQ(s.autoSetPending, 1);  // not part of the block
    // Unpacking leaves the raw block as it was.
    EXPECT_EQ(s.rawSettings[20], 100);
}

// Read and write share index 0x15 and differ in byte 3. The write request is also 10 bytes long,
// so it carries the record's first five bytes and byte 10 stays 0 although the record goes on with
// 6.
TEST(SettingsCodec, ReadAllRequests) {
    const Request rd = EncodeReadAll();
    EXPECT_EQ(rd.length, 10u);
    EXPECT_EQ((std::vector<std::uint8_t>(rd.bytes.begin(), rd.bytes.begin() + 10)),
              (std::vector<std::uint8_t>{0, 0x0A, 0, 1, 0x15, 0, 0, 0, 0, 0}));
    const std::uint8_t record[22] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Request wr = EncodeWriteAll(record);
    EXPECT_EQ(wr.length, 10u);
    EXPECT_EQ((std::vector<std::uint8_t>(wr.bytes.begin(), wr.bytes.begin() + 11)),
              (std::vector<std::uint8_t>{0, 0x0A, 0, 0, 0x15, 1, 2, 3, 4, 5, 0}));
}

}  // namespace
}  // namespace qv::hard::scope_settings
