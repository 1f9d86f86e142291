// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/setting_value_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv::hard {
namespace {

namespace sc = setting_value;

// Checks the building of one setting's packet, the reading of its reply, and the conversions
// between library values and the instrument's codes. A value is encoded first and then placed low
// byte first in as many bytes as the setting's width, at most 4; replies take the reverse path. A
// query leaves the value bytes at 0 whatever value is passed, which is why 0x1234 does not appear.
TEST(SettingCommandPacket, QueryCarriesNoValueAndSetCarriesWidthBytes) {
    const auto query = EncodeSettingCommand(14, 0x1234, 2, false);
    EXPECT_EQ(std::vector<std::uint8_t>(query.begin(), query.begin() + 10),
              (std::vector<std::uint8_t>{0, 0x0A, 0, 1, 14, 0, 0, 0, 0, 0}));

    // Width 3 is what lets bit 16 of 0x10096 travel, as the 0x01 in byte 7.
    const auto set = EncodeSettingCommand(15, 0x10096, 3, true);
    EXPECT_EQ(std::vector<std::uint8_t>(set.begin(), set.begin() + 10),
              (std::vector<std::uint8_t>{0, 0x0A, 0, 0, 15, 0x96, 0x00, 0x01, 0, 0}));

    // A width above 4 is taken as 4: byte 9 stays 0.
    const auto wide = EncodeSettingCommand(1, -1, 6, true);
    EXPECT_EQ(std::vector<std::uint8_t>(wide.begin(), wide.begin() + 10),
              (std::vector<std::uint8_t>{0, 0x0A, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    // The rest of the 64-byte packet must be zero as well.
    for (std::size_t i = 10; i < 64; ++i) EXPECT_EQ(wide[i], 0) << i;
}

// The value starts after the echoed index in byte 3. Width 0 reads nothing and gives 0, and width
// 6 stops after four bytes, leaving out 0x04 and 0x05.
TEST(SettingCommandPacket, ReplyValueIsLittleEndianInTheSettingsWidth) {
    const std::uint8_t reply[10] = {0, 0, 0, 14, 0x07, 0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(DecodeSettingReply(reply, 0), 0u);
    EXPECT_EQ(DecodeSettingReply(reply, 1), 0x07u);
    EXPECT_EQ(DecodeSettingReply(reply, 2), 0x0107u);
    EXPECT_EQ(DecodeSettingReply(reply, 3), 0x020107u);
    EXPECT_EQ(DecodeSettingReply(reply, 6), 0x03020107u);
}

// Codes 0 and 1 trade places and other values collapse to 2. The three-way codes collapse the same
// way but keep 1 as 1.
TEST(SettingConversions, CouplingCodesAreSwappedBetweenLibraryAndInstrument) {
    struct Case { std::int16_t couple; std::int32_t sent; };
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{2, 2}, Case{5, 2}, Case{-1, 2}}) {
        EXPECT_EQ(sc::EncodeCouple(c.couple), c.sent) << c.couple;
    }
    EXPECT_EQ(sc::DecodeCouple(0), 1);
    EXPECT_EQ(sc::DecodeCouple(1), 0);
    EXPECT_EQ(sc::DecodeCouple(2), 2);
    // The whole word is compared, not its low byte, which would have decoded to 1.
    EXPECT_EQ(sc::DecodeCouple(0x100), 2);
    EXPECT_EQ(sc::EncodeThreeWay(7), 2);
    EXPECT_EQ(sc::DecodeThreeWay(1), 1);
}

TEST(SettingConversions, ChannelPositionAndTriggerLevelScales) {
    struct Case { std::int16_t in; std::int32_t sent; int stored; };
    // Channel position: sample scale -> instrument 0..200 -> back.
    for (const Case c : {Case{0, 200, 0}, Case{255, 0, 254}, Case{128, 99, 128}, Case{0x1FF, 0, 254}}) {
        EXPECT_EQ(sc::EncodeChannelPos(c.in), c.sent) << c.in;
        EXPECT_EQ(sc::DecodeChannelPos(static_cast<std::uint32_t>(c.sent)), c.stored) << c.in;
    }
    // A failed exchange decodes 0.
    EXPECT_EQ(sc::DecodeChannelPos(0), 254);
    // Codes above 200 are not clamped: (200 - 255) * 1.275 is -70.125, truncated to -70, so the
    // stored type has to be signed.
    EXPECT_EQ(sc::DecodeChannelPos(255), -70);
    // Code 0 gives the full 255 here, where the channel position gives 254.
    for (const Case c : {Case{0, 200, 0}, Case{255, 0, 255}, Case{127, 100, 127}}) {
        EXPECT_EQ(sc::EncodeTriggerLevel(c.in), c.sent) << c.in;
        EXPECT_EQ(sc::DecodeTriggerLevel(static_cast<std::uint32_t>(c.sent)), c.stored) << c.in;
    }
}

// The low 16 bits hold three times the magnitude, so 50 becomes 150 and the largest value fills
// them with 0xFFFF. Decoding divides by 300 for the fraction and by 3 for the result.
TEST(SettingConversions, HorizontalPositionCarriesItsSignInBit16) {
    EXPECT_EQ(sc::EncodeTriggerHPos(50), 150);
    EXPECT_EQ(sc::EncodeTriggerHPos(-50), 0x10096);
    EXPECT_EQ(sc::EncodeTriggerHPos(kMaxTriggerHPos), 0xFFFF);
    EXPECT_EQ(sc::EncodeTriggerHPos(-kMaxTriggerHPos), 0x1FFFF);

    auto plus = sc::DecodeTriggerHPos(150);
    EXPECT_EQ(plus.fraction, 0.5f);
    EXPECT_EQ(plus.result, 50);
    auto minus = sc::DecodeTriggerHPos(0x10096);
    EXPECT_EQ(minus.fraction, -0.5f);
    EXPECT_EQ(minus.result, -50);
    EXPECT_EQ(sc::DecodeTriggerHPos(300).fraction, 1.0f);
    EXPECT_EQ(sc::DecodeTriggerHPos(0).fraction, 0.0f);
    EXPECT_EQ(sc::DecodeTriggerHPos(0xFFFF).result, kMaxTriggerHPos);
}

// Casting an out-of-range double to an integer is undefined in C++, so such values are pinned to
// the limits. In range, the fraction is dropped toward zero.
TEST(SettingConversions, TruncationSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(TruncToInt32(-2.9), -2);
    EXPECT_EQ(TruncToInt32(1e12), INT32_MAX);
    EXPECT_EQ(TruncToInt32(-1e12), INT32_MIN);
}

}  // namespace
}  // namespace qv::hard
