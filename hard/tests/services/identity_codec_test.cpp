// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/identity_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qv::hard::identity {
namespace {

// Checks the formats for keys, identifiers, names, versions and the banner text without a device.
// The helper places text at a given reply offset and leaves out the NUL, so decoders are tested
// both with text that ends early and with replies full to the last byte. The limits differ from
// one decoder to the next: some cut long text, one treats it as empty, and the device name comes
// back without a terminator.
Reply ReplyWithText(std::size_t at, const std::string& text) {
    Reply r;
    r.received = 64;
    for (std::size_t i = 0; i < text.size() && at + i < r.bytes.size(); ++i)
        r.bytes[at + i] = static_cast<std::uint8_t>(text[i]);
    return r;
}

TEST(IdentityCodec, KeyPositionsReverseEachGroupOfFour) {
    // Codes 1 to 4 map to 3 to 0, 5 to 8 map to 7 to 4, and so on. The last group stops at code
    // 19, so position 16 is not reached.
    const int expected[20] = {-1, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 19, 18, 17};
    for (int v = 0; v < 20; ++v) EXPECT_EQ(KeyPosition(static_cast<std::uint8_t>(v)), expected[v]) << v;
    EXPECT_EQ(KeyPosition(20), -1);
    EXPECT_EQ(KeyPosition(255), -1);
}

TEST(IdentityCodec, KeyStatesClearThenMarkUntilZero) {
    Reply r;
    // Code 1 marks key 3 and code 19 marks key 17. The 5 lies behind the terminating zero and must
    // not mark anything.
    const std::uint8_t list[] = {1, 19, 0, 5};
    std::memcpy(&r.bytes[4], list, sizeof list);
    std::uint8_t keys[64];
    std::memset(keys, 0xEE, sizeof keys);
    DecodeKeyStates(r, keys);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(keys[k], (k == 3 || k == 17) ? 1 : 0) << k;

    // Bytes outside 1..19 are skipped, not treated as the end; the walk reaches byte 63.
    Reply full;
    full.bytes.fill(200);
    full.bytes[10] = 16;
    full.bytes[63] = 4;
    DecodeKeyStates(full, keys);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(keys[k], (k == 12 || k == 0) ? 1 : 0) << k;
}

TEST(IdentityCodec, KeyTestGuardSitsInBitsTwoToSeven) {
    // The two lowest bits are free for the setting, and bits above 7 are ignored. An unshifted
    // 0x2B fails because its bits 2 to 7 hold only 0x0A.
    EXPECT_TRUE(KeyTestGuardMatches((0x2B << 2) | 3, 0x2B));
    EXPECT_TRUE(KeyTestGuardMatches(0xFFFF0000u | (0x2B << 2), 0x2B));
    EXPECT_FALSE(KeyTestGuardMatches(0x2B, 0x2B));
    EXPECT_FALSE(KeyTestGuardMatches((0x2A << 2), 0x2B));
}

TEST(IdentityCodec, StmIdIsTwentyFourUpperCaseDigits) {
    Reply r;
    for (int i = 0; i < 12; ++i) r.bytes[4 + i] = static_cast<std::uint8_t>(i);
    // Replaces the twelfth byte so that letters appear in the output and their case is checked.
    r.bytes[15] = 0xAB;
    char text[25];
    std::memset(text, 'x', sizeof text);
    FormatStmId(r, text);
    EXPECT_STREQ(text, "000102030405060708090AAB");
}

TEST(IdentityCodec, BannerCutsAndCountsTakenCharacters) {
    struct Case {
        std::int16_t line;
        std::string text;
        std::uint8_t byte5, byte6;
        std::size_t taken;
        std::string sent;  // bytes 7..29
    } cases[] = {
        {2, "ABC\nDEF", 4, 1, 3, "ABC"},
        {0, "", 6, 0, 0, ""},
        {6, "\nX", 0, 1, 0, ""},
        {7, "x", 255, 1, 1, "x"},
        {-250, "Q", 0, 1, 1, "Q"},  // 6 - (-250) = 256 → 0
        {1, std::string(30, 'a'), 5, 1, 26, std::string(23, 'a')},
        {1, std::string(24, 'b'), 5, 1, 24, std::string(23, 'b')},
    };
    for (const auto& c : cases) {
        const BannerRequest b = EncodeBanner(c.line, c.text.c_str());
        EXPECT_EQ(b.taken, c.taken) << c.text;
        EXPECT_EQ(b.request.length, 30u);
        EXPECT_EQ(b.request.bytes[1], 30);
        EXPECT_EQ(b.request.bytes[2], 3);
        EXPECT_EQ(b.request.bytes[3], 0);
        EXPECT_EQ(b.request.bytes[4], 12);
        EXPECT_EQ(b.request.bytes[5], c.byte5) << c.line;
        EXPECT_EQ(b.request.bytes[6], c.byte6);
        std::string sent(reinterpret_cast<const char*>(&b.request.bytes[7]), 23);
        // Unused text bytes must be NUL up to the end of the request.
        EXPECT_EQ(sent, c.sent + std::string(23 - c.sent.size(), '\0'));
        for (std::size_t i = 30; i < 64; ++i) EXPECT_EQ(b.request.bytes[i], 0) << i;
    }
}

TEST(IdentityCodec, ArmVersionLongerThan32CountsAsEmpty) {
    struct Case {
        std::string text;
        std::int32_t count;
    } cases[] = {{"V1.2.3", 6}, {std::string(32, 'v'), 32}, {std::string(33, 'v'), 0}, {"", 0}};
    for (const auto& c : cases) {
        char out[40];
        std::memset(out, 0, sizeof out);
        // 32 characters are accepted in full, while 33 give a count of 0 and no text at all
        // instead of a cut version.
        EXPECT_EQ(DecodeArmVersion(ReplyWithText(4, c.text), out), c.count);
        EXPECT_EQ(std::string(out), c.text.substr(0, c.count));
    }
    // A reply without any NUL (60 text bytes) is measured within the reply only.
    Reply full;
    full.bytes.fill('z');
    char out[40] = {};
    EXPECT_EQ(DecodeArmVersion(full, out), 0);
    EXPECT_EQ(out[0], 0);
}

TEST(IdentityCodec, SerialCopiesAtMost32AndTerminates) {
    // 32 characters and the NUL, the most DecodeSerial writes.
    char out[33];
    std::memset(out, 'x', sizeof out);
    DecodeSerial(ReplyWithText(4, "SN-0042"), out);
    EXPECT_STREQ(out, "SN-0042");

    Reply full;
    // With no NUL in the reply, the copy has to stop at its own limit of 32.
    full.bytes.fill('s');
    std::memset(out, 'x', sizeof out);
    DecodeSerial(full, out);
    EXPECT_EQ(std::string(out), std::string(32, 's'));
}

TEST(IdentityCodec, DeviceNameCopiesFromByteFiveWithoutNul) {
    char out[60];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(DecodeDeviceName(ReplyWithText(5, "Lyra"), out), 4u);
    // The x left behind the name shows that no NUL is written; the caller must end the string
    // using the returned length.
    EXPECT_EQ(std::string(out, 5), "Lyrax");

    Reply full;
    full.bytes.fill('n');
    // The text starts at byte 5 of 64, so 59 characters are the most a reply can hold.
    EXPECT_EQ(DecodeDeviceName(full, out), 59u);
    EXPECT_EQ(out[59], 'x');
}

TEST(IdentityCodec, RequestLayouts) {
    const Request q = EncodeSerialQuery();
    EXPECT_EQ(q.length, 10u);
    // The query states 37 in byte 1, the size of a serial write, although only 10 bytes are sent.
    EXPECT_EQ(q.bytes[1], 37);
    EXPECT_EQ(q.bytes[3], 1);
    EXPECT_EQ(q.bytes[4], 9);

    // The 36 characters are cut to 32, which with the five header bytes gives 37.
    const Request sn = EncodeSerialWrite("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(sn.length, 37u);
    EXPECT_EQ(sn.bytes[1], 37);
    EXPECT_EQ(sn.bytes[3], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sn.bytes[5]), 32), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(sn.bytes[37], 0);

    const Request name = EncodeNameWrite("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(name.length, 10u);
    EXPECT_EQ(name.bytes[1], 10);
    EXPECT_EQ(name.bytes[4], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&name.bytes[5]), 20), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(name.bytes[25], 0);

    // Only the low byte of the work type is sent, so byte 6 stays 0.
    const Request wt = EncodeWorkTypeSet(0x0103);
    EXPECT_EQ(wt.bytes[5], 0x03);
    EXPECT_EQ(wt.bytes[6], 0);
    EXPECT_EQ(EncodeKeyTest(true).bytes[5], 1);
    EXPECT_EQ(EncodeKeyTest(false).bytes[5], 0);
    EXPECT_EQ(EncodeKeyTest(false).bytes[4], 5);
}

}  // namespace
}  // namespace qv::hard::identity
