// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Device services through the public exports, over the virtual bus and TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "QVHardDll.h"
#include "sim_world.h"

namespace qv::sim::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the wall clock during a test cannot upset a time limit.
// The cast drops fractions of a millisecond.
long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class Services : public OverBothLinks {};

TEST_P(Services, IdentityAndVersions) {
    char id[25] = {0};
    // The call returns the number of id bytes, not of characters: 12 bytes make 24 hex digits, and
    // the 25th char holds the terminator.
    ASSERT_EQ(dsoGetSTMID(slot(), id), 12);
    std::string expected;
    OnInstrument([&](Instrument& m) {
        for (std::uint8_t b : m.state().uniqueId) {
            char hex[3];
            // Two upper-case digits per byte with the leading zero kept, so 0x0A gives "0A". hex
            // needs three chars for the terminator.
            std::snprintf(hex, sizeof hex, "%02X", b);
            expected += hex;
        }
    });
    EXPECT_EQ(std::string(id), expected);

    char name[64] = {0};
    EXPECT_EQ(dsoDeviceName(slot(), name, 0), 1);
    EXPECT_STREQ(name, "QVSIM");

    char serial[33] = {0};
    EXPECT_EQ(dsoDeviceSN(slot(), serial, 0), 1);
    // Reset() sets the instrument's serial to its host's name, so this also shows that the slot
    // reached the instrument of the link under test and not the other one.
    EXPECT_EQ(std::string(serial), host().name());

    char arm[128] = {0};
    EXPECT_EQ(dsoGetArmVersion(slot(), arm), 10);
    EXPECT_STREQ(arm, "2024061501");
    int16_t fpga = 0;
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &fpga), 1);
    EXPECT_EQ(fpga, 3);
    EXPECT_EQ(dsoIsAutomotive(slot()), 0);
    EXPECT_EQ(ddsSDKExist(slot()), 1);

    // The automotive variant, as the updater meets it.
    OnInstrument([](Instrument& m) { m.state().capability = 0x03; });
    EXPECT_EQ(dsoIsAutomotive(slot()), 1);
    char autoArm[128] = {0};
    // The three letters in front make the length 13 where the plain version above has 10.
    EXPECT_EQ(dsoGetArmVersion(slot(), autoArm), 13);
    EXPECT_STREQ(autoArm, "AUT2024061501");
}

TEST_P(Services, SettingsRoundTrip) {
    std::uint8_t record[22];
    ASSERT_EQ(dsoQVReadAllSet(slot(), record, 0), 1);
    const auto block = OnInstrument([](Instrument& m) { return m.state().scope; });
    EXPECT_TRUE(std::equal(block.begin(), block.end(), record));
    // Byte 21 depends on the link the record was read over, not on the instrument's settings, so
    // it is checked by itself.
    EXPECT_EQ(record[21], GetParam() == Link::Tcp ? 1 : 0);

    record[4] = 7;  // channel 1 at 2 V/div; only bytes 0..4 travel
    // A change that must get lost: byte 14 lies outside the five bytes written, so the second read
    // has to show 7 and not 2.
    record[14] = 2;
    ASSERT_EQ(dsoQVReadAllSet(slot(), record, 1), 1);
    std::uint8_t again[22];
    ASSERT_EQ(dsoQVReadAllSet(slot(), again, 0), 1);
    EXPECT_EQ(again[4], 7);
    EXPECT_EQ(again[14], 7);  // the instrument's time base, unchanged
    EXPECT_EQ(dsoInitHard(slot()), 1);
}

TEST_P(Services, ModesSerialBannerAndKeys) {
    EXPECT_EQ(dsoWorkType(slot(), 0x0103, 1), 0);
    // The query gives 3, the low byte of the 0x0103 set above.
    EXPECT_EQ(dsoWorkType(slot(), 0, 0), 3);

    char sn[] = "SIM-SERIAL-7";
    // The new serial no longer matches host().name(). It lasts until the Reset() in the next
    // test's SetUp().
    EXPECT_EQ(dsoDeviceSN(slot(), sn, QV_IDENTITY_WRITE_GUARD), 1);
    char back[33] = {0};
    EXPECT_EQ(dsoDeviceSN(slot(), back, 0), 1);
    EXPECT_STREQ(back, "SIM-SERIAL-7");

    // The newline ends the text: of the 11 characters passed, the instrument keeps only "ABC".
    EXPECT_EQ(dsoWriteBanner(slot(), 2, "ABC\nignored"), 4);
    Settle();
    OnInstrument([&](Instrument& m) {
        EXPECT_EQ(m.state().banner[2], "ABC");
        // The instrument's own key codes. They come back as entries 3 and 17 of the 64, so the
        // export renumbers keys, and the loop below also requires 0 in the other 62 entries.
        m.state().pressedKeys = {1, 19};
    });

    std::uint8_t keys[64];
    EXPECT_EQ(dsoSetButtonTest(slot(), QV_KEY_TEST_MODE(0), keys), 64);
    EXPECT_EQ(dsoSetButtonTest(slot(), QV_KEY_TEST_MODE(3), keys), 64);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(keys[k], (k == 3 || k == 17) ? 1 : 0) << k;
    // Mode 1 ends what mode 0 began. The instrument's keyTest flag is looked at only after
    // Settle(), when the command has surely been served.
    EXPECT_EQ(dsoSetButtonTest(slot(), QV_KEY_TEST_MODE(1), keys), 64);
    Settle();
    OnInstrument([](Instrument& m) { EXPECT_FALSE(m.state().keyTest); });
}

TEST_P(Services, CalibrationRoundTrips) {
    const float type2[1] = {1.5f};
    EXPECT_EQ(dsoWriteDeviceCali(slot(), type2, QV_CALI_TYPE(2)), 7);
    const float type3[1] = {0.25f};
    EXPECT_EQ(dsoWriteDeviceCali(slot(), type3, QV_CALI_TYPE(3)), 7);
    float values[2] = {0, 0};
    // One read with selector 2 returns both constants, type 2 first and type 3 second, so both
    // writes have to come before it.
    EXPECT_EQ(dsoGetDeviceCali(slot(), values, 2), 1);
    EXPECT_FLOAT_EQ(values[0], 1.5f);
    EXPECT_FLOAT_EQ(values[1], 0.25f);

    const float type1[2] = {-0.25f, 2.0f};
    EXPECT_EQ(dsoWriteDeviceCali(slot(), type1, QV_CALI_TYPE(1)), 10);
    EXPECT_EQ(dsoGetDeviceCali(slot(), values, 1), 1);
    // The tolerance of 1e-6 is tight on purpose: the expected value is 0.2499, and a plain 0.25
    // would fail. The second value, 2.0, comes back unchanged.
    EXPECT_NEAR(values[0], 0.2499, 1e-6);  // the read has no sign byte
    EXPECT_FLOAT_EQ(values[1], 2.0f);

    std::uint8_t block[100];
    // The bytes wrap at 256 (i = 85 gives 256, stored as 0), yet all 100 differ, so a lost,
    // repeated or swapped byte shows up in the comparison.
    for (int i = 0; i < 100; ++i) block[i] = static_cast<std::uint8_t>(3 * i + 1);
    EXPECT_EQ(dsoZeroCali(slot(), block, QV_ZERO_CALI_WRITE(100)), 100);
    std::uint8_t read[120] = {0};
    EXPECT_EQ(dsoZeroCali(slot(), read, 0), 100);
    EXPECT_EQ(std::memcmp(block, read, 100), 0);
}

TEST_P(Services, MultimeterReading) {
    EXPECT_EQ(dsoSetDMMType(slot(), 2), 1);
    double value = 0;
    // Both start at -1, a value no check below accepts, so a call that returns 1 without filling
    // them in fails the test.
    int16_t function = -1, overRange = -1;
    EXPECT_EQ(dsoGetDMMData(slot(), &value, &function, &overRange), 1);
    EXPECT_EQ(function, 2);
    EXPECT_DOUBLE_EQ(value, 4700.0);
    EXPECT_EQ(overRange, 0);
    EXPECT_EQ(dsoSetDMMType(slot(), 3), 1);
    // A reading beyond the range still counts as a successful call. Only the overRange flag tells
    // it apart, and the value is not checked.
    EXPECT_EQ(dsoGetDMMData(slot(), &value, &function, &overRange), 1);
    EXPECT_EQ(overRange, 1);
}

TEST_P(Services, GeneratorSettingsAndArbitraryWaveform) {
    // The return value of this set is not the new frequency: it gives 1000, and only the query
    // that follows shows 2000.
    EXPECT_EQ(ddsSDKFre(slot(), 2000, 1), 1000u);
    EXPECT_EQ(ddsSDKFre(slot(), 0, 0), 2000u);
    EXPECT_EQ(ddsSDKOffset(slot(), -500, 1), 0);
    // The three duties are packed one per byte with the first lowest: 10 is 0x0A, 20 is 0x14 and
    // 30 is 0x1E, hence 0x1E140A.
    EXPECT_EQ(ddsSDKTrapDuty(slot(), 10, 20, 30, 1), 0x1E140A);
    EXPECT_EQ(ddsSDKTrapDuty(slot(), 0, 0, 0, 0), 0x1E140A);
    // The 5 is read back as 1, so the switch does not keep the number it was given.
    EXPECT_EQ(ddsSDKSetOnOff(slot(), 5, 1), 0);
    EXPECT_EQ(ddsSDKSetOnOff(slot(), 0, 0), 1);
    EXPECT_EQ(ddsSDKSetOptions(slot(), QV_DDS_OPTION_SECOND), 1);
    Settle();
    OnInstrument([](Instrument& m) {
        const auto& g = m.state().generator;
        // A negative offset is held as a magnitude and a sign flag: -500 becomes 500 and true.
        EXPECT_EQ(g.offset, 500);
        EXPECT_TRUE(g.offsetNegative);
        EXPECT_EQ(g.option, 1);
    });

    // The whole waveform arrives, in the USB packets or in one TCP request.
    float samples[512];
    // A ramp from -1.0 at i = 0 through 0 at i = 256 to 255/256 at i = 511.
    for (int i = 0; i < 512; ++i) samples[i] = static_cast<float>(i - 256) / 256.0f;
    EXPECT_EQ(ddsSDKDownload(slot(), 3, samples), 1);
    Settle();
    OnInstrument([&](Instrument& m) {
        const auto& arb = m.state().generator.arbitrary;
        // ASSERT leaves the lambda here if the waveform is absent, before at(4) could throw.
        ASSERT_EQ(arb.count(4), 1u);  // number + 1 on the wire
        for (int i = 0; i < 512; ++i) {
            // The stored samples are inverted and cut towards zero: -1.0 becomes 32767, and the
            // last one, 255/256, becomes -32639.
            EXPECT_EQ(arb.at(4)[i], static_cast<std::int16_t>(samples[i] * -32767.0f)) << i;
        }
    });
}

TEST_P(Services, FpgaUpdateThenNewVersion) {
    std::vector<std::uint8_t> bits(1000);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(i * 7);
    const char marker[] = "QVFPGAVER";
    // Copies nine characters without the terminator, so that the version byte at 509 follows the
    // marker directly. The value 11 differs from the default version 3, which proves that the new
    // bitstream took effect.
    std::memcpy(bits.data() + 500, marker, 9);
    bits[509] = 11;
    ASSERT_EQ(dsoUpdateFPGA(slot(), bits.data(), QV_FPGA_TAGGED_LENGTH(bits.size())), 1);
    int16_t version = 0;
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &version), 1);
    EXPECT_EQ(version, 11);
    OnInstrument([&](Instrument& m) {
        const auto& got = m.state().fpga.lastBitstream;
        // 1000 bytes need 20 full packets and a part of one more. The last 8 of the 1008 bytes are
        // filling, and the comparison below stops before them.
        ASSERT_EQ(got.size(), 1008u);  // 21 packets of 48
        EXPECT_TRUE(std::equal(bits.begin(), bits.end(), got.begin()));
    });
}

INSTANTIATE_TEST_SUITE_P(Links, Services, ::testing::Values(Link::Usb, Link::Tcp), LinkName);

// Faults: the exports fail within their limits and nothing breaks.
class Faults : public OverBothLinks {};

TEST_P(Faults, StalledInstrumentFailsWithinTheLimit) {
    FaultPlan f;
    f.stallAfter = 0;
    host().SetFaults(f);
    int16_t version = 77;
    const auto t0 = Clock::now();
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &version), 0);
    // A failed call leaves the caller's variable as it was, which is why it starts at 77 and not
    // at a plausible version.
    EXPECT_EQ(version, 77);
    // USB: one 1000 ms chunk limit; TCP: the 400 ms receive limit.
    EXPECT_LT(ElapsedMs(t0), 2500);
    // Failure has its own negative code here, so it cannot be taken for the 0 of an instrument
    // that is not automotive.
    EXPECT_EQ(dsoIsAutomotive(slot()), -12);
}

TEST_P(Faults, SlowAnswerPastTheLimitFailsAndIsClearedAfterwards) {
    FaultPlan f;
    f.delayMs = GetParam() == Link::Usb ? 1300 : 600;  // past the 1000 ms chunk / 400 ms receive limit
    host().SetFaults(f);
    int16_t version = 77;
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &version), 0);
    host().SetFaults(FaultPlan{});
    // Waits the full delay once more, counted from after the failed call, so the late answer has
    // arrived before the buffer is cleared. Cleared too early, it could still turn up as the reply
    // to the next query. The local f keeps its delay although the host now has an empty plan.
    std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
    // The late answer is still waiting; clearing the buffer takes it away.
    EXPECT_EQ(dsoClearBuffer(slot()), 1);
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &version), 1);
    EXPECT_EQ(version, 3);
}

TEST_P(Faults, TruncatedRepliesFail) {
    FaultPlan f;
    // Two bytes are too few for each of the three queries below. Every output must keep the value
    // it had before the call.
    f.truncateTo = 2;
    host().SetFaults(f);
    char arm[128] = {0};
    EXPECT_EQ(dsoGetArmVersion(slot(), arm), 0);
    EXPECT_STREQ(arm, "");
    int16_t version = 77;
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &version), 0);
    double value = 5;
    int16_t function = 0, over = 0;
    EXPECT_EQ(dsoGetDMMData(slot(), &value, &function, &over), 0);
    EXPECT_EQ(value, 5);
}

TEST_P(Faults, GarbageRepliesDoNoHarm) {
    FaultPlan f;
    f.garbage = true;
    host().SetFaults(f);
    char arm[128] = {0};
    const int32_t n = dsoGetArmVersion(slot(), arm);
    EXPECT_GE(n, 0);
    // Even with a garbage reply the returned length stays far below the 128 bytes of the buffer.
    EXPECT_LE(n, 32);
    char id[25];
    // No result is checked, as garbage may decode to anything. The call only has to return without
    // harm.
    dsoGetSTMID(slot(), id);
    std::uint8_t block[256];
    const int16_t total = dsoZeroCali(slot(), block, 0);
    EXPECT_GE(total, 0);
    EXPECT_LE(total, 255);
    host().SetFaults(FaultPlan{});
    // No dsoClearBuffer() comes in between: the garbage replies must leave nothing behind that
    // spoils the next query.
    int16_t version = 0;
    EXPECT_EQ(dsoGetFPGAVersion(slot(), &version), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, Faults, ::testing::Values(Link::Usb, Link::Tcp), LinkName);

TEST(UsbFaults, UnpluggedDuringAnUpdateStopsIt) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    ASSERT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
    FaultPlan f;
    f.unplugAfter = 10;  // both preparations and eight packets
    world.usbHost(kUsbSlotDevice)->SetFaults(f);
    // Twenty packets of 48 bytes, so the unplugging after the eighth leaves twelve unsent. The
    // instrument then holds 8 * 48 = 384 bytes and counts no completed update.
    std::vector<std::uint8_t> bits(48 * 20, 0x5A);
    EXPECT_EQ(dsoUpdateFPGA(kUsbSlot, bits.data(), QV_FPGA_TAGGED_LENGTH(bits.size())), 0);
    world.usbHost(kUsbSlotDevice)->With([](Instrument& m) {
        EXPECT_EQ(m.state().fpga.completed, 0u);
        EXPECT_EQ(m.state().fpga.receiving.size(), 8u * 48u);
    });
}

TEST(UsbFaults, ReplugBetweenCallsIsFoundByTheNextTransfer) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    ASSERT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
    world.bus().Unplug(kUsbSlotDevice);
    const std::string after = world.bus().Plug(kUsbSlotDevice);
    int16_t version = 0;
    // There is no second dsoQVDeviceConnect() here: the transfer itself has to find the instrument
    // again and leave the new path in the slot.
    EXPECT_EQ(dsoGetFPGAVersion(kUsbSlot, &version), 1);
    EXPECT_EQ(version, 3);
    char path[512];
    dsoGetDevPath(kUsbSlot, path);
    EXPECT_EQ(std::string(path), after);
}

}  // namespace
}  // namespace qv::sim::e2e
