// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QVHardDll.h"
#include "services_test_util.h"

namespace qv::hard::test {
namespace {

using IdentityTest = UsbServicesTest;

// Checks the identity, key test, version, banner and buffer-clear calls against one scripted USB
// instrument, down to the exact request bytes. A test queues a reply or a failure first, makes the
// call, then compares the return value, the caller's buffer, the cached slot state and the written
// chunks. The chunk record grows through a test, so index 0 is its first request and back() its
// latest. Buffers are filled with a marker beforehand, which shows how far a call wrote and that a
// failed call wrote nothing.
constexpr std::uint32_t kNameWrite = QV_IDENTITY_WRITE_GUARD;

TEST_F(IdentityTest, WorkTypeSetStoresAndReturnsPreviousQueryReadsDevice) {
    // A set stores all 16 bits but sends the low byte, so 0x0103 goes out as 0x03. It returns the
    // type it replaces, 0 here and 0x0103 on the next set.
    EXPECT_EQ(dsoWorkType(kDev, 0x0103, 1), 0);
    EXPECT_EQ(slot().workType, 0x0103);
    EXPECT_EQ(dsoWorkType(kDev, 2, 1), 0x0103);
    inst().QueueReply(ReplyOf(5, {{4, 0xF7}}));
    // The query ignores its value argument: 99 appears nowhere in the request. It returns reply
    // byte 4 as unsigned (0xF7 is 247) and leaves the stored type at 2.
    EXPECT_EQ(dsoWorkType(kDev, 99, 0), 0xF7);
    EXPECT_EQ(slot().workType, 2);
    ASSERT_EQ(chunks().size(), 3u);
    EXPECT_EQ(chunks()[0], (Bytes{0, 10, 3, 0, 0, 0x03, 0, 0, 0, 0}));
    EXPECT_EQ(chunks()[2], (Bytes{0, 10, 3, 1, 0, 0, 0, 0, 0, 0}));

    // A set whose request fails leaves the stored type alone.
    inst().QueueWriteFailure();
    // The first set also returned 0, as the previous type, so the return value alone does not show
    // a failure. The stored type does.
    EXPECT_EQ(dsoWorkType(kDev, 7, 1), 0);
    EXPECT_EQ(slot().workType, 2);
    // An empty reply fails the query.
    inst().QueueReply({});
    EXPECT_EQ(dsoWorkType(kDev, 0, 0), 0);
}

TEST_F(IdentityTest, StmIdFormatsTwelveBytesAndLeavesTextOnShortReply) {
    // Sixteen bytes hold the twelve id bytes at offsets 4 to 15 with nothing to spare.
    Bytes reply = ReplyOf(16);
    for (int i = 0; i < 12; ++i) reply[4 + i] = static_cast<std::uint8_t>(i);
    inst().QueueReply(reply);
    // Two hex digits for each of 12 bytes plus the NUL make 25. The return value counts id bytes,
    // not characters.
    char text[25];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoGetSTMID(kDev, text), 12);
    EXPECT_STREQ(text, "000102030405060708090A0B");
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 1, 1, 0, 0, 0, 0, 0}));

    // Nine bytes reach only five of the twelve id bytes. The call formats nothing rather than a
    // partial id.
    inst().QueueReply(ReplyOf(9, {{4, 0xFF}}));
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoGetSTMID(kDev, text), 0);
    EXPECT_EQ(text[0], 'x');
}

TEST_F(IdentityTest, DeviceNameWriteCarriesFiveCharactersQueryCopiesWithoutNul) {
    char name[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Ones in the upper 16 bits of the mode do not stop the write. The ten-byte request has five
    // header bytes, which leaves room for five characters of the name.
    EXPECT_EQ(dsoDeviceName(kDev, name, 0xFFFF0000u | kNameWrite), 1);
    ASSERT_EQ(chunks().size(), 1u);
    EXPECT_EQ(chunks()[0], (Bytes{0, 10, 3, 0, 1, 'A', 'B', 'C', 'D', 'E'}));

    inst().QueueReply(ReplyText(20, 5, "Lyra"));
    char text[60];
    std::memset(text, 'x', sizeof text);
    // With the guard off by one the call is a query, so the buffer is written to instead of read.
    // The four letters are copied and the fifth byte keeps its marker, so a caller that wants a C
    // string must zero the buffer first.
    EXPECT_EQ(dsoDeviceName(kDev, text, kNameWrite + 1), 1);
    EXPECT_EQ(std::string(text, 5), "Lyrax");
    EXPECT_EQ(chunks().back(), (Bytes{0, 10, 3, 1, 1, 0, 0, 0, 0, 0}));

    // A reply without a NUL fills 59 bytes and no more.
    inst().QueueReply(Bytes(64, 'n'));
    std::memset(text, 'x', sizeof text);
    // The name starts at reply byte 5, and 64 - 5 = 59.
    EXPECT_EQ(dsoDeviceName(kDev, text, 0), 1);
    EXPECT_EQ(std::string(text, 59), std::string(59, 'n'));
    EXPECT_EQ(text[59], 'x');

    // All four letters fit in these nine bytes (offsets 5 to 8), yet the reply is refused: its
    // length decides, not whether the text is complete.
    inst().QueueReply(ReplyText(9, 5, "Lyra"));
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoDeviceName(kDev, text, 0), 0);
    EXPECT_EQ(text[0], 'x');
}

TEST_F(IdentityTest, ButtonTestGuardOperationsAndKeyGroups) {
    std::uint8_t keys[64];
    std::memset(keys, 0xEE, sizeof keys);
    EXPECT_EQ(dsoSetButtonTest(kDev, 3, keys), 0);  // no guard
    // Operation 3 with a wrong value above its two low bits is refused just like operation 3 with
    // nothing there: no request, and the keys stay as they were.
    EXPECT_EQ(dsoSetButtonTest(kDev, (0x2Au << 2) | 3, keys), 0);
    EXPECT_TRUE(chunks().empty());
    EXPECT_EQ(keys[0], 0xEE);

    // Operation 0 sends parameter 1 and operation 2 sends 0. Neither needs a key buffer, while
    // operation 3 refuses a null one.
    EXPECT_EQ(dsoSetButtonTest(kDev, QV_KEY_TEST_MODE(0), nullptr), 64);
    EXPECT_EQ(dsoSetButtonTest(kDev, QV_KEY_TEST_MODE(2), nullptr), 64);
    ASSERT_EQ(chunks().size(), 2u);
    EXPECT_EQ(chunks()[0], (Bytes{0, 10, 3, 0, 5, 1, 0, 0, 0, 0}));
    EXPECT_EQ(chunks()[1], (Bytes{0, 10, 3, 0, 5, 0, 0, 0, 0, 0}));

    // The four data bytes 1, 19, 0, 5 mark keys 3 and 17. The other 62 entries must turn from 0xEE
    // to 0, so the whole array is rewritten.
    inst().QueueReply(ReplyOf(10, {{4, 1}, {5, 19}, {6, 0}, {7, 5}}));
    EXPECT_EQ(dsoSetButtonTest(kDev, QV_KEY_TEST_MODE(3), keys), 64);
    EXPECT_EQ(chunks().back(), (Bytes{0, 10, 3, 1, 6, 0, 0, 0, 0, 0}));
    for (int k = 0; k < 64; ++k) EXPECT_EQ(keys[k], (k == 3 || k == 17) ? 1 : 0) << k;

    // Keys are cleared only after a good reply.
    std::memset(keys, 0xEE, sizeof keys);
    // One byte short of the ten-byte reply accepted above.
    inst().QueueReply(ReplyOf(9, {{4, 1}}));
    EXPECT_EQ(dsoSetButtonTest(kDev, QV_KEY_TEST_MODE(3), keys), 0);
    EXPECT_EQ(keys[3], 0xEE);
}

TEST_F(IdentityTest, CapabilityBitsAndFailure) {
    // Bit 0x02 alone decides: 0x03 and 0x02 give 1, 0x01 gives 0. The last reply is cut to two
    // bytes, so its byte 4 never arrives. As 0 is a valid answer, failures need a value of their
    // own, -12.
    struct Case {
        Bytes reply;
        std::int16_t automotive;
    } cases[] = {
        {ReplyOf(5, {{4, 0x03}}), 1}, {ReplyOf(5, {{4, 0x01}}), 0}, {ReplyOf(5, {{4, 0x02}}), 1},
        {ReplyOf(2, {{4, 0x03}}), -12},
    };
    for (const auto& c : cases) {
        inst().QueueReply(c.reply);
        EXPECT_EQ(dsoIsAutomotive(kDev), c.automotive);
    }
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 1, 7, 0, 0, 0, 0, 0}));
    inst().QueueReadFailure();
    EXPECT_EQ(dsoIsAutomotive(kDev), -12);
    inst().QueueWriteFailure();
    EXPECT_EQ(dsoIsAutomotive(kDev), -12);
    // Slot index 40 gives the same -12 as a failed transfer, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(dsoIsAutomotive(40), -12);
}

TEST_F(IdentityTest, SerialWriteAndBoundedQuery) {
    char sn[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(dsoDeviceSN(kDev, sn, kNameWrite), 1);
    ASSERT_EQ(chunks().size(), 1u);
    // The length byte 37 is five header bytes plus 32 characters. The source string has 36, so its
    // last four are not sent.
    Bytes expected = {0, 37, 3, 0, 9};
    for (int i = 0; i < 32; ++i) expected.push_back(static_cast<std::uint8_t>(sn[i]));
    EXPECT_EQ(chunks()[0], expected);

    inst().QueueReply(ReplyText(12, 4, "SN-7"));
    char text[40];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoDeviceSN(kDev, text, 0), 1);
    EXPECT_STREQ(text, "SN-7");
    // The query announces the serial layout (37) but sends 10 bytes.
    EXPECT_EQ(chunks().back(), (Bytes{0, 37, 3, 1, 9, 0, 0, 0, 0, 0}));

    // The serial query does terminate its text: 32 characters, then a NUL at index 32. Index 33 is
    // untouched, so the caller's buffer needs 33 bytes.
    inst().QueueReply(Bytes(64, 's'));
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoDeviceSN(kDev, text, 0), 1);
    EXPECT_EQ(std::string(text), std::string(32, 's'));
    EXPECT_EQ(text[33], 'x');

    inst().QueueReply({0});
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoDeviceSN(kDev, text, 0), 0);
    EXPECT_EQ(text[0], 'x');
}

TEST_F(IdentityTest, ArmVersionCopiesWithoutNulAndDropsOverlongText) {
    inst().QueueReply(ReplyText(20, 4, "V2.01.5"));
    // The buffer is zeroed because the call adds no NUL; without that the string comparison below
    // would run on past the text.
    char text[128] = {};
    EXPECT_EQ(dsoGetArmVersion(kDev, text), 7);
    EXPECT_STREQ(text, "V2.01.5");
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 1, 10, 0, 0, 0, 0, 0}));

    std::memset(text, 'x', sizeof text);
    // One character over the limit of 32 makes the call return 0 and copy nothing; the text is not
    // truncated.
    inst().QueueReply(ReplyText(64, 4, std::string(33, 'v')));
    EXPECT_EQ(dsoGetArmVersion(kDev, text), 0);
    EXPECT_EQ(text[0], 'x');

    inst().QueueReply(ReplyText(64, 4, std::string(32, 'v')));
    EXPECT_EQ(dsoGetArmVersion(kDev, text), 32);
    EXPECT_EQ(text[31], 'v');
    EXPECT_EQ(text[32], 'x');  // no terminating NUL

    inst().QueueReply(ReplyText(2, 4, "V"));
    EXPECT_EQ(dsoGetArmVersion(kDev, text), 0);
}

TEST_F(IdentityTest, FactorySetupWaitsThenRefreshesSettings) {
    Bytes settings = ReplyOf(25);
    // The settings data starts at reply byte 4, hence the 4 added to each index.
    settings[4 + 4] = 9;    // channel 1 volts/div
    settings[4 + 14] = 12;  // time/div
    // The reset request reads no reply, so this one goes to the settings query that follows the
    // wait.
    inst().QueueReply(settings);
    EXPECT_EQ(dsoFactorySetup(kDev), 1);
    // The fake clock records the 3000 ms wait and returns at once.
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{3000}));
    ASSERT_EQ(chunks().size(), 2u);
    EXPECT_EQ(chunks()[0], (Bytes{0, 10, 3, 0, 10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(chunks()[1], (Bytes{0, 10, 0, 1, 0x15, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slot().scope.chVolt[0], 9);
    EXPECT_EQ(slot().scope.timeDiv, 12);

    // The read-back's own failure is not reported.
    clock.ClearSleeps();
    // Two bytes are too few for the settings, so the cached volts/div stays 9 while the call still
    // returns 1.
    inst().QueueReply({1, 2});
    EXPECT_EQ(dsoFactorySetup(kDev), 1);
    EXPECT_EQ(slot().scope.chVolt[0], 9);

    clock.ClearSleeps();
    // When the reset request itself fails, the call returns 0 and skips the wait.
    inst().QueueWriteFailure();
    EXPECT_EQ(dsoFactorySetup(kDev), 0);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(IdentityTest, FpgaVersion) {
    std::int16_t version = -3;
    EXPECT_EQ(dsoGetFPGAVersion(kDev, nullptr), 0);
    EXPECT_TRUE(chunks().empty());
    // 0xC8 must widen to 200, not -56, although the output is a signed 16-bit value.
    inst().QueueReply(ReplyOf(5, {{4, 0xC8}}));
    EXPECT_EQ(dsoGetFPGAVersion(kDev, &version), 1);
    EXPECT_EQ(version, 200);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 1, 12, 0, 0, 0, 0, 0}));
    inst().QueueReply(ReplyOf(2, {{4, 1}}));
    EXPECT_EQ(dsoGetFPGAVersion(kDev, &version), 0);
    EXPECT_EQ(version, 200);
}

TEST_F(IdentityTest, BannerSendsThirtyBytes) {
    // The text starts at byte 7, the newline is not sent, and zeros fill the request up to 30
    // bytes. The return value is 4, not the three letters sent.
    EXPECT_EQ(dsoWriteBanner(kDev, 2, "ABC\n"), 4);
    ASSERT_EQ(chunks().size(), 1u);
    Bytes expected = {0, 30, 3, 0, 12, 4, 1, 'A', 'B', 'C'};
    expected.resize(30, 0);
    EXPECT_EQ(chunks()[0], expected);

    // Bytes 7 to 29 hold 23 characters of the 40, while the call returns 27.
    EXPECT_EQ(dsoWriteBanner(kDev, 0, std::string(40, 'q').c_str()), 27);
    EXPECT_EQ(chunks().back().size(), 30u);
    EXPECT_EQ(chunks().back()[29], 'q');

    inst().QueueWriteFailure();
    EXPECT_EQ(dsoWriteBanner(kDev, 0, "x"), 0);
    EXPECT_EQ(dsoWriteBanner(kDev, 0, nullptr), 0);
}

TEST_F(IdentityTest, ClearBufferReadsOnceWithShortLimitAndRestoresDefault) {
    // 555 differs from the default, so the check for 1000 proves that the call sets the default
    // and does not put back the earlier value.
    slot().usbTimeoutMs = 555;
    inst().QueueReply({1, 2, 3});
    EXPECT_EQ(dsoClearBuffer(kDev), 1);
    EXPECT_EQ(inst().LastTimeoutMs(), 200u);
    EXPECT_EQ(inst().ReadLengths(), (std::vector<std::size_t>{64}));
    EXPECT_EQ(slot().usbTimeoutMs, 1000);
    EXPECT_TRUE(chunks().empty());

    slot().usbTimeoutMs = 555;
    // Two bytes count as a failure where three succeeded, and the time limit is reset all the
    // same.
    inst().QueueReply({1, 2});
    EXPECT_EQ(dsoClearBuffer(kDev), 0);
    EXPECT_EQ(slot().usbTimeoutMs, 1000);
}

TEST_F(IdentityTest, NullBuffersSendNothing) {
    EXPECT_EQ(dsoGetSTMID(kDev, nullptr), 0);
    EXPECT_EQ(dsoDeviceName(kDev, nullptr, 0), 0);
    EXPECT_EQ(dsoDeviceSN(kDev, nullptr, kNameWrite), 0);
    EXPECT_EQ(dsoGetArmVersion(kDev, nullptr), 0);
    // Operation 3 has to fill the keys, so a null buffer stops it before any request.
    EXPECT_EQ(dsoSetButtonTest(kDev, QV_KEY_TEST_MODE(3), nullptr), 0);
    EXPECT_TRUE(chunks().empty());
}

}  // namespace
}  // namespace qv::hard::test
