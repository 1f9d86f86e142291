// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// libQVHardDll.so through its exports over the real libusb backend against
// the emulated usbfs: settings, scope frames and the FPGA update.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "QVHardDll.h"
#include "qv/sim/instrument_host.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

// Drives the hardware library through its exported calls against one simulated instrument, and
// checks what the calls return as well as what the instrument's state holds. Before each test the
// fixture builds the test bed, plugs the instrument in and connects the slot that the calls name.
// Tests that read frames bring the settings to known values first and read afterwards.
constexpr std::uint16_t kSlot = 0;
constexpr std::uint32_t kPeakToPeak = 1u << 0;
constexpr std::uint32_t kFrequency = 1u << 1;

class HardLibraryOverUsbfs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
        testbed = std::make_unique<UsbfsTestbed>();
        host = std::make_shared<sim::InstrumentHost>();
        instrument = testbed->AddInstrument(host);
        ASSERT_EQ(dsoQVDeviceConnect(kSlot), 1);
    }

    // Each setter is expected to return the value it was given. A failed ASSERT leaves only this
    // function, so the calling test still goes on.
    void SyncSettings() {
        for (std::uint16_t ch = 0; ch < 2; ++ch) {
            ASSERT_EQ(dsoQVSetCHOnOff(kSlot, 1, ch, 1), 1);
            ASSERT_EQ(dsoQVSetCHVolt(kSlot, 5, ch, 1), 5);
            ASSERT_EQ(dsoQVSetCHPos(kSlot, 128, ch, 1), 128);
        }
        ASSERT_EQ(dsoQVSetTimeDiv(kSlot, 7, 1), 7);
        ASSERT_EQ(dsoQVSetTriggerHPos(kSlot, 50, 1), 50);
        ASSERT_EQ(dsoQVSetTriggerSource(kSlot, 0, 1), 0);
        ASSERT_EQ(dsoQVSetTriggerSlope(kSlot, 0, 1), 0);
        ASSERT_EQ(dsoQVSetTriggerVPos(kSlot, 128, 1), 128);
    }

    bool ReadFrame() { return dsoQVGetSourceData(kSlot, ch1.data(), ch2.data(), 1200) == 1; }

    std::unique_ptr<UsbfsTestbed> testbed;
    std::shared_ptr<sim::InstrumentHost> host;
    int instrument = 0;
    std::vector<int16_t> ch1 = std::vector<int16_t>(1200), ch2 = std::vector<int16_t>(1200);
};

TEST_F(HardLibraryOverUsbfs, SettingsReachTheInstrumentAndFramesMeasureItsSignals) {
    SyncSettings();
    EXPECT_EQ(dsoQVSetTimeDiv(kSlot, 9, 1), 9);
    // With 0 as its last argument the call sets nothing and returns the value in force, so the
    // answer is 9 and not the 0 passed in.
    EXPECT_EQ(dsoQVSetTimeDiv(kSlot, 0, 0), 9);
    host->With([](sim::Instrument& m) { EXPECT_EQ(m.state().scope[14], 9); });
    EXPECT_EQ(dsoQVSetTimeDiv(kSlot, 7, 1), 7);
    ASSERT_TRUE(ReadFrame());
    EXPECT_NEAR(dsoQVGetMeasureResult(kSlot, 0, kFrequency), 1e6, 0.02e6);
    EXPECT_NEAR(dsoQVGetMeasureResult(kSlot, 1, kPeakToPeak), 1.0, 0.1);
}

TEST_F(HardLibraryOverUsbfs, FramesSurviveADeviceThatSendsWholePackets) {
    SyncSettings();
    // The second round switches channel 1 off and reads again with padded packets. The faults are
    // cleared after each frame, so the setting call that opens the next round runs without them.
    for (bool oneChannel : {false, true}) {
        ASSERT_EQ(dsoQVSetCHOnOff(kSlot, oneChannel ? 0 : 1, 1, 1), oneChannel ? 0 : 1);
        UsbfsFaults faults;
        faults.padShortPackets = true;
        testbed->Device(instrument).SetFaults(faults);
        EXPECT_TRUE(ReadFrame()) << (oneChannel ? "one channel" : "two channels");
        testbed->Device(instrument).SetFaults({});
    }
}

TEST_F(HardLibraryOverUsbfs, AStalledReadFailsOnceAndTheNextFrameReads) {
    SyncSettings();
    // 0x81 is endpoint 1 in the IN direction, the one frames are read from. The halt may cost one
    // frame but not the next.
    testbed->Device(instrument).HaltEndpoint(0x81);
    EXPECT_FALSE(ReadFrame());
    EXPECT_TRUE(ReadFrame());
}

TEST_F(HardLibraryOverUsbfs, TheFpgaUpdateReachesTheInstrument) {
    std::vector<std::uint8_t> bits(1000);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(i * 7);
    const char marker[] = "QVFPGAVER";
    // Copies nine characters without the terminating zero into bytes 500 to 508, so the version
    // byte at 509 follows the marker directly.
    std::memcpy(bits.data() + 500, marker, 9);
    bits[509] = 11;
    ASSERT_EQ(dsoUpdateFPGA(kSlot, bits.data(), QV_FPGA_TAGGED_LENGTH(bits.size())), 1);
    int16_t version = 0;
    EXPECT_EQ(dsoGetFPGAVersion(kSlot, &version), 1);
    EXPECT_EQ(version, 11);
    host->With([&](sim::Instrument& m) {
        const auto& got = m.state().fpga.lastBitstream;
        // The instrument holds 8 bytes more than the 1000 in bits; only the first 1000 are
        // compared.
        ASSERT_EQ(got.size(), 1008u);
        EXPECT_TRUE(std::equal(bits.begin(), bits.end(), got.begin()));
    });
}

}  // namespace
}  // namespace qv::usbfs
