// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "QVHardDll.h"
#include "services_test_util.h"

namespace qv::hard::test {
namespace {

using SignalGeneratorTest = UsbServicesTest;

// Checks the signal generator calls: request bytes, the slot's cached values, reply decoding and
// the waveform download. Most settings share one pattern: a set sends the value and returns the
// cached one it replaces, while a query decodes a queued reply and refreshes the cache. Generator
// replies carry their data from byte 5 on. A failed transfer returns 0 and must leave the cache as
// it was.
TEST_F(SignalGeneratorTest, FrequencySetReturnsReplacedCacheValue) {
    EXPECT_EQ(ddsSDKFre(kDev, 2000, 1), 1000u);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 2, 0, 1, 0xD0, 0x07, 0x00, 0x00, 0}));
    EXPECT_EQ(ddsSDKFre(kDev, 3000, 1), 2000u);
    EXPECT_EQ(slot().ddsFrequency, 3000u);

    // The four bytes are read low byte first: 0x000F4240 is 1000000. The argument 777 is not sent.
    inst().QueueReply(ReplyOf(10, {{5, 0x40}, {6, 0x42}, {7, 0x0F}, {8, 0x00}}));
    EXPECT_EQ(ddsSDKFre(kDev, 777, 0), 1000000u);
    EXPECT_EQ(chunks().back(), (Bytes{0, 10, 2, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slot().ddsFrequency, 1000000u);
}

TEST_F(SignalGeneratorTest, OffsetTravelsAsMagnitudeAndSign) {
    // 500 is 0x01F4, sent as F4 01 with 1 as the sign byte. The cache keeps the magnitude, so the
    // next set returns 500, not -500.
    EXPECT_EQ(ddsSDKOffset(kDev, -500, 1), 0);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 2, 0, 3, 0xF4, 0x01, 1, 0, 0}));
    EXPECT_EQ(slot().ddsOffset, 500);
    EXPECT_EQ(ddsSDKOffset(kDev, 20, 1), 500);
    EXPECT_EQ(chunks().at(1), (Bytes{0, 10, 2, 0, 3, 20, 0, 0, 0, 0}));
}

// The settings with a 16-bit or byte value: set form bytes, cache and the
// query decoding, in one table.
struct SettingCase {
    const char* name;
    // The last argument selects the direction: 1 sets, 0 queries.
    std::function<std::int16_t(std::uint16_t, std::int16_t, std::uint16_t)> call;
    // A member pointer lets one loop read the cache field that belongs to each setting.
    std::int16_t DeviceState::*cache;
    std::uint8_t code;
    std::int16_t value;
    Bytes setParams;  // bytes 5..9 of the set request
    // Differs from the value for the on/off setting, where 5 is stored as 1.
    std::int16_t cached;
    Bytes queryReply;  // bytes 5.. of the reply
    std::int16_t queried;
};

TEST_F(SignalGeneratorTest, SettingsTable) {
    // The duty rows send the low byte but cache the full value: 0x1234 goes out as 0x34. The
    // amplitude reply is signed: 0x9234 is 37428 - 65536 = -28108. The offset query ignores the
    // sign byte in its reply and gives 16.
    const SettingCase cases[] = {
        {"wave", ddsSDKWaveType, &DeviceState::ddsWaveType, 0, 0x0203, {3, 2, 0, 0, 0}, 0x0203, {3, 1}, 3},
        {"amp", ddsSDKAmp, &DeviceState::ddsAmplitude, 2, -2, {0xFE, 0xFF, 0, 0, 0}, -2, {0x34, 0x92}, -28108},
        {"square", ddsSDKSquareDuty, &DeviceState::ddsSquareDuty, 4, 0x1234, {0x34, 0, 0, 0, 0}, 0x1234, {80, 9}, 80},
        {"ramp", ddsSDKRampDuty, &DeviceState::ddsRampDuty, 5, -1, {0xFF, 0, 0, 0, 0}, -1, {200}, 200},
        {"onoff", ddsSDKSetOnOff, &DeviceState::ddsOnOff, 8, 5, {1, 0, 0, 0, 0}, 1, {7}, 7},
        {"offset", ddsSDKOffset, &DeviceState::ddsOffset, 3, 300, {0x2C, 0x01, 0, 0, 0}, 300, {0x10, 0x00, 1}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the record makes chunk 0 this row's set and chunk 1 its query.
        inst().ClearRecord();
        // Read before the call, so the table need not know each setting's default.
        const std::int16_t before = slot().*c.cache;
        EXPECT_EQ(c.call(kDev, c.value, 1), before);
        EXPECT_EQ(slot().*c.cache, c.cached);
        Bytes set = {0, 10, 2, 0, c.code};
        set.insert(set.end(), c.setParams.begin(), c.setParams.end());
        EXPECT_EQ(chunks().at(0), set);

        Bytes reply = ReplyOf(10);
        std::copy(c.queryReply.begin(), c.queryReply.end(), reply.begin() + 5);
        reply[4] = 0x99;  // generator data start at byte 5
        inst().QueueReply(reply);
        EXPECT_EQ(c.call(kDev, 1234, 0), c.queried);
        EXPECT_EQ(slot().*c.cache, c.queried);
        EXPECT_EQ(chunks().at(1), (Bytes{0, 10, 2, 1, c.code, 0, 0, 0, 0, 0}));

        // Failures leave the cache alone.
        inst().QueueWriteFailure();
        EXPECT_EQ(c.call(kDev, 42, 1), 0);
        // Nine bytes are one short of the ten accepted above.
        inst().QueueReply(ReplyOf(9, {{5, 1}}));
        EXPECT_EQ(c.call(kDev, 0, 0), 0);
        EXPECT_EQ(slot().*c.cache, c.queried);
    }
}

TEST_F(SignalGeneratorTest, TrapezoidPacksThreeValues) {
    // The first value takes the lowest byte: 10 + (20 << 8) + (30 << 16) = 0x1E140A. Unlike the
    // other settings, a set returns the new values, not the replaced ones.
    EXPECT_EQ(ddsSDKTrapDuty(kDev, 10, 20, 30, 1), 0x1E140A);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 2, 0, 6, 10, 20, 30, 0, 0}));
    EXPECT_EQ(slot().ddsTrapDuty[2], 30);

    // 0xFF must be cached as 255, not -1.
    inst().QueueReply(ReplyOf(10, {{5, 0xFF}, {6, 2}, {7, 3}}));
    EXPECT_EQ(ddsSDKTrapDuty(kDev, 0, 0, 0, 0), 0x0302FF);
    EXPECT_EQ(slot().ddsTrapDuty[0], 255);
    EXPECT_EQ(slot().ddsTrapDuty[1], 2);

    inst().QueueReply(ReplyOf(4));
    EXPECT_EQ(ddsSDKTrapDuty(kDev, 0, 0, 0, 0), 0);
    EXPECT_EQ(slot().ddsTrapDuty[0], 255);
}

TEST_F(SignalGeneratorTest, ExistAndOptions) {
    // Bit 0x01 decides here: 0x02 alone means no generator. The automotive query sends the same
    // request but looks at bit 0x02.
    inst().QueueReply(ReplyOf(5, {{4, 0x02}}));
    EXPECT_EQ(ddsSDKExist(kDev), 0);
    inst().QueueReply(ReplyOf(5, {{4, 0x03}}));
    EXPECT_EQ(ddsSDKExist(kDev), 1);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 1, 7, 0, 0, 0, 0, 0}));
    inst().QueueReply(ReplyOf(2, {{4, 0x03}}));
    EXPECT_EQ(ddsSDKExist(kDev), -12);

    inst().ClearRecord();
    EXPECT_EQ(ddsSDKSetOptions(kDev, 0), 0);
    // Option values outside the two defined ones are refused without a request.
    EXPECT_EQ(ddsSDKSetOptions(kDev, QV_DDS_OPTION_FIRST + 2), 0);
    EXPECT_TRUE(chunks().empty());
    EXPECT_EQ(ddsSDKSetOptions(kDev, QV_DDS_OPTION_FIRST), 1);
    EXPECT_EQ(ddsSDKSetOptions(kDev, QV_DDS_OPTION_SECOND), 1);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 0, 13, 0, 0, 0, 0, 0}));
    EXPECT_EQ(chunks().at(1), (Bytes{0, 10, 3, 0, 13, 1, 0, 0, 0, 0}));

    // These two report success but send nothing, so the record stays at two requests.
    EXPECT_EQ(ddsSDKSetBurstNum(kDev, 9), 1);
    EXPECT_EQ(ddsSDKSetWavePhase(kDev, 90.0), 1.0);
    EXPECT_EQ(chunks().size(), 2u);
}

TEST_F(SignalGeneratorTest, DownloadOverUsbIsEighteenPacketsInOneTransfer) {
    std::vector<float> samples(512, 0.5f);
    samples[0] = 1.5f;
    samples[511] = -1.0f;
    EXPECT_EQ(ddsSDKDownload(kDev, 255, samples.data()), 1);
    const auto sent = chunks();
    // Each packet has six header bytes, so 64 bytes carry 58 of data. The 1024 sample bytes fill
    // 17 packets (986 bytes) and leave 38, which makes the last packet 44 bytes long.
    ASSERT_EQ(sent.size(), 18u);
    EXPECT_EQ(inst().Opens(), 1);
    for (std::size_t k = 0; k < 18; ++k) {
        const auto& p = sent[k];
        ASSERT_EQ(p.size(), k == 17 ? 44u : 64u);
        // Packets are numbered from 1.
        EXPECT_EQ(p[0], k + 1);
        EXPECT_EQ(p[1], p.size());
        EXPECT_EQ(p[2], 2);
        EXPECT_EQ(p[3], 0);
        EXPECT_EQ(p[4], 7);
        EXPECT_EQ(p[5], 0);  // waveform 255 + 1 wraps to 0
    }
    // Samples are inverted and limited to the range -1 to 1, so 1.5 is sent like 1.0. 0.5 gives
    // 16383 because the fraction of 16383.5 is dropped.
    EXPECT_EQ(sent[0][6], 0x01);  // 1.5 → -32767 = 0x8001
    EXPECT_EQ(sent[0][7], 0x80);
    EXPECT_EQ(sent[0][8], 0x01);  // 0.5 → -16383 = 0xC001
    EXPECT_EQ(sent[0][9], 0xC0);
    // Sample 511 fills the last two bytes of the last packet.
    EXPECT_EQ(sent[17][42], 0xFF);  // -1.0 → 32767
    EXPECT_EQ(sent[17][43], 0x7F);

    inst().QueueWriteFailure();
    EXPECT_EQ(ddsSDKDownload(kDev, 0, samples.data()), 0);
    EXPECT_EQ(ddsSDKDownload(kDev, 0, nullptr), 0);
}

}  // namespace
}  // namespace qv::hard::test
