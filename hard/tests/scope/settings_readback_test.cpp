// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "qv/platform/fake_clock.h"
#include "usb_instrument_setup.h"

namespace qv::hard::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the settings readback calls against a fake USB instrument and checks the bytes sent, the
// caller's record and the cached ScopeSettings. A read copies 21 raw bytes from the reply into the
// cache and the record, then unpacks them into fields, bringing out-of-range values back into
// range. A write takes the same bytes from the record. Replies and write failures must be queued
// on the fake before the call that meets them, and scope() looks at the same device slot the calls
// change.
class SettingsReadbackTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kDev = 5;
    UsbInstrumentSetup usb{kDev};
    platform::FakeClock clock;

    platform::FakeInstrument& inst() { return usb.instrument(); }
    ScopeSettings& scope() { return DeviceAt(kDev).scope; }

    // A reply carrying `raw` (21 bytes) from byte 4.
    static Bytes SettingsReply(const Bytes& raw, std::size_t size = 64) {
        Bytes b(size, 0);
        // The size cuts the block short when it is small: 25 holds all 21 bytes (4 + 21), while 9
        // leaves room for only the first five.
        for (std::size_t i = 0; i < raw.size() && 4 + i < size; ++i) b[4 + i] = raw[i];
        return b;
    }
};

// Several bytes lie outside the range the unpacked fields take, so the raw copy and the fields
// differ and a mix-up between them would show.
const Bytes kRaw = {
    1, 7, 2, 1, 6, 0,       // channel 1: on, coupling 7 → 2, probe 2, bw, 1 V/div, position 0 → 254
    0, 0, 1, 0, 3, 100,     // channel 2: off, coupling 0 → 1, probe 1, 100 mV, position 100 → 127
    1, 1, 9, 0x96, 0x00,    // running, yt 1, time/div 9, hpos 150 → 0.5
    1, 1, 0, 200,           // source channel 2, falling, sweep 0, level 200 → 0
};

TEST_F(SettingsReadbackTest, ReadFillsCacheAndRecord) {
    inst().QueueReply(SettingsReply(kRaw));
    std::uint8_t record[QV_SETTINGS_RECORD_SIZE];
    std::memset(record, 0xEE, sizeof record);
    // Set beforehand so the last check can show that a readback leaves this flag alone.
    scope().autoSetPending = 1;
    EXPECT_EQ(dsoQVReadAllSet(kDev, record, 0), 1);
    // Byte 3 is 1 for a read and 0 for a write; 0x15 is 21, the size of the block.
    EXPECT_EQ(inst().WrittenChunks().at(0), (Bytes{0, 10, 0, 1, 0x15, 0, 0, 0, 0, 0}));
    EXPECT_EQ(inst().ReadLengths(), (std::vector<std::size_t>{64}));
    EXPECT_EQ(Bytes(record, record + 21), kRaw);
    EXPECT_EQ(record[21], 0);  // USB
    EXPECT_EQ(Bytes(scope().rawSettings.begin(), scope().rawSettings.end()), kRaw);

    const ScopeSettings& s = scope();
    EXPECT_EQ(s.chOnOff[0], 1);
    EXPECT_EQ(s.chCouple[0], 2);
    EXPECT_EQ(s.chProbe[0], 2);
    EXPECT_EQ(s.chBWLimit[0], 1);
    EXPECT_EQ(s.chVolt[0], 6);
    EXPECT_EQ(s.chPos[0], 254);
    EXPECT_EQ(s.chOnOff[1], 0);
    EXPECT_EQ(s.chCouple[1], 1);
    EXPECT_EQ(s.chVolt[1], 3);
    EXPECT_EQ(s.chPos[1], 127);
    EXPECT_EQ(s.runStop, 1);
    EXPECT_EQ(s.ytFormat, 1);
    EXPECT_EQ(s.timeDiv, 9);
    EXPECT_EQ(s.triggerHPos, 0.5f);
    EXPECT_EQ(s.triggerSource, 1);
    EXPECT_EQ(s.triggerSlope, 1);
    EXPECT_EQ(s.triggerSweep, 0);
    EXPECT_EQ(s.triggerVPos, 0);
    EXPECT_EQ(s.autoSetPending, 1);
}

TEST_F(SettingsReadbackTest, InitHardFillsCacheWithoutRecord) {
    Bytes raw = kRaw;
    // The position is stored low byte first: 300 is 0x012C, so 0x2C goes to raw byte 15 and 0x01
    // to raw byte 16.
    raw[15] = 0x2C;  // hpos 300 → 1.0
    raw[16] = 0x01;
    inst().QueueReply(SettingsReply(raw, 25));
    EXPECT_EQ(dsoInitHard(kDev), 1);
    EXPECT_EQ(scope().triggerHPos, 1.0f);
    EXPECT_EQ(scope().chPos[0], 254);
}

TEST_F(SettingsReadbackTest, ShortReplyOrFailedSendChangesNothing) {
    const ScopeSettings before = scope();
    // Only raw bytes 0 to 4 fit in nine bytes. They include a volts/div of 6, yet nothing may be
    // taken from an incomplete block.
    inst().QueueReply(SettingsReply(kRaw, 9));
    std::uint8_t record[22];
    std::memset(record, 0xEE, sizeof record);
    EXPECT_EQ(dsoQVReadAllSet(kDev, record, 0), 0);
    EXPECT_EQ(record[0], 0xEE);
    EXPECT_EQ(scope().chVolt[0], before.chVolt[0]);
    EXPECT_EQ(scope().triggerHPos, before.triggerHPos);
    EXPECT_EQ(scope().rawSettings, before.rawSettings);

    inst().QueueWriteFailure();
    EXPECT_EQ(dsoInitHard(kDev), 0);
    EXPECT_EQ(scope().rawSettings, before.rawSettings);
    EXPECT_TRUE(inst().PendingReplies() == 0);
}

TEST_F(SettingsReadbackTest, WriteSendsFiveBytesAndUnpacksAll) {
    std::uint8_t record[22];
    std::copy(kRaw.begin(), kRaw.end(), record);
    record[21] = 1;
    EXPECT_EQ(dsoQVReadAllSet(kDev, record, 1), 1);
    ASSERT_EQ(inst().WrittenChunks().size(), 1u);
    // Five header bytes and the first five raw bytes make up the whole request, although the cache
    // is unpacked from all 21.
    EXPECT_EQ(inst().WrittenChunks()[0], (Bytes{0, 10, 0, 0, 0x15, 1, 7, 2, 1, 6}));
    EXPECT_TRUE(inst().ReadLengths().empty());
    EXPECT_EQ(scope().triggerHPos, 0.5f);  // from bytes that did not travel
    EXPECT_EQ(scope().chPos[1], 127);
    EXPECT_EQ(DeviceAt(kDev).connectionType, 0);  // byte 21 is not applied

    // A write needs a record to take its bytes from, so null is refused before anything is sent.
    EXPECT_EQ(dsoQVReadAllSet(kDev, nullptr, 1), 0);
    EXPECT_EQ(inst().WrittenChunks().size(), 1u);
}

TEST_F(SettingsReadbackTest, FailedWriteKeepsRawBytesButNotUnpackedFields) {
    std::uint8_t record[22] = {};
    record[4] = 9;  // channel 1 volts/div
    inst().QueueWriteFailure();
    EXPECT_EQ(dsoQVReadAllSet(kDev, record, 1), 0);
    // The raw copy is filled even though the send fails, but unpacking depends on a successful
    // send. After a failure the two can therefore disagree: raw byte 4 is 9 while the field still
    // holds 5.
    EXPECT_EQ(scope().rawSettings[4], 9);
    EXPECT_EQ(scope().chVolt[0], 5);
}

}  // namespace
}  // namespace qv::hard::test
