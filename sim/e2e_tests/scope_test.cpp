// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope through the public exports: settings, setting commands, frames
// and the measurements of the configured signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "QVHardDll.h"
#include "sim_world.h"

namespace qv::sim::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPeakToPeak = 1u << 0;
constexpr std::uint32_t kFrequency = 1u << 1;

// Puts library cache and instrument on the same settings through the setters:
// both channels on at 500 mV/div, zero near the centre, 1 us/div, trigger on
// channel 1 rising at 0 V in the middle.
void SyncSettings(std::uint16_t slot) {
    for (std::uint16_t ch = 0; ch < 2; ++ch) {
        ASSERT_EQ(dsoQVSetCHOnOff(slot, 1, ch, 1), 1);
        ASSERT_EQ(dsoQVSetCHVolt(slot, 5, ch, 1), 5);
        ASSERT_EQ(dsoQVSetCHPos(slot, 128, ch, 1), 128);
    }
    ASSERT_EQ(dsoQVSetTimeDiv(slot, 7, 1), 7);
    ASSERT_EQ(dsoQVSetTriggerHPos(slot, 50, 1), 50);
    ASSERT_EQ(dsoQVSetTriggerSource(slot, 0, 1), 0);
    ASSERT_EQ(dsoQVSetTriggerSlope(slot, 0, 1), 0);
    ASSERT_EQ(dsoQVSetTriggerVPos(slot, 128, 1), 128);
}

class Scope : public OverBothLinks {
protected:
    void SetUp() override {
        OverBothLinks::SetUp();
        if (HasFatalFailure()) return;
        SyncSettings(slot());
    }
    bool ReadFrame() { return dsoQVGetSourceData(slot(), ch1.data(), ch2.data(), 1200) == 1; }
    double Measure(std::uint16_t channel, std::uint32_t item) { return dsoQVGetMeasureResult(slot(), channel, item); }

    std::vector<int16_t> ch1 = std::vector<int16_t>(1200), ch2 = std::vector<int16_t>(1200);
};

TEST_P(Scope, SettingCommandsReachTheInstrument) {
    EXPECT_EQ(dsoQVSetTimeDiv(slot(), 9, 1), 9);
    EXPECT_EQ(dsoQVSetCHPos(slot(), 128, 0, 1), 128);
    EXPECT_EQ(dsoQVSetTriggerHPos(slot(), -50, 1), -50);
    Settle();
    OnInstrument([](Instrument& m) {
        EXPECT_EQ(m.state().scope[14], 9);
        EXPECT_EQ(m.state().scope[5], 99);
        EXPECT_EQ(m.state().scope[15], 150);
        EXPECT_TRUE(m.state().triggerHPosNegative);
        m.state().scope[14] = 11;  // changed on the instrument's own keys
    });
    EXPECT_EQ(dsoQVSetTimeDiv(slot(), 0, 0), 11);
    EXPECT_EQ(dsoQVScopeZeroCali(slot()), 1);
    Settle();
    OnInstrument([](Instrument& m) { EXPECT_EQ(m.state().counters.zeroCalibrations, 1u); });
}

TEST_P(Scope, FrameMeasuresTheConfiguredSignals) {
    // Defaults: channel 1 a 1 MHz square of 2 V, channel 2 a 250 kHz sine of
    // 1 V, 500 mV/div, 1 us/div.
    ASSERT_TRUE(ReadFrame());
    EXPECT_NEAR(Measure(0, kFrequency), 1e6, 0.02e6);
    EXPECT_NEAR(Measure(0, kPeakToPeak), 2.0, 0.1);
    EXPECT_NEAR(Measure(1, kFrequency), 250e3, 5e3);
    EXPECT_NEAR(Measure(1, kPeakToPeak), 1.0, 0.1);
    double table[26];
    dsoQVGetGetMeasure(slot(), table);
    EXPECT_DOUBLE_EQ(table[1], Measure(0, kFrequency));
}

TEST_P(Scope, InterpolatedFastTimeBase) {
    OnInstrument([](Instrument& m) { m.state().signals[0] = SignalSpec{Waveform::Sine, 10e6, 2.0, 0.0, 0.0, 0.5, {}}; });
    ASSERT_EQ(dsoQVSetCHOnOff(slot(), 0, 1, 1), 0);  // one channel: 250 MS/s
    ASSERT_EQ(dsoQVSetCHVolt(slot(), 6, 0, 1), 6);   // 1 V/div
    ASSERT_EQ(dsoQVSetTimeDiv(slot(), 3, 1), 3);     // 50 ns/div: eight points per sample
    EXPECT_DOUBLE_EQ(dsoGetSampleRate(slot()), 2.5e8);
    ASSERT_TRUE(ReadFrame());
    EXPECT_NEAR(Measure(0, kFrequency), 10e6, 0.3e6);
    EXPECT_NEAR(Measure(0, kPeakToPeak), 2.0, 0.15);

    std::vector<float> volts(1200);
    ASSERT_EQ(dsoQVGetRealData(slot(), volts.data(), nullptr, 1200), 1);
    const auto [lo, hi] = std::minmax_element(volts.begin(), volts.end());
    EXPECT_NEAR(*hi, 1.0, 0.1);
    EXPECT_NEAR(*lo, -1.0, 0.1);
}

TEST_P(Scope, AutosetThenFrame) {
    OnInstrument([](Instrument& m) {
        m.state().signals[0] = SignalSpec{Waveform::Triangle, 20e3, 6.0, 0.5, 0.0, 0.5, {}};
        m.state().scope[6] = 0;
    });
    ASSERT_EQ(dsoQVScopeAutoSet(slot()), 1);
    // The library does not refresh its settings after an autoset: ask for them.
    EXPECT_EQ(dsoQVSetCHOnOff(slot(), 0, 1, 0), 0);
    EXPECT_EQ(dsoQVSetCHVolt(slot(), 0, 0, 0), 6);  // 1 V/div for 6 V
    dsoQVSetCHPos(slot(), 0, 0, 0);
    EXPECT_EQ(dsoQVSetTimeDiv(slot(), 0, 0), 11);   // 20 us/div: about five periods
    dsoQVSetTriggerVPos(slot(), 0, 0);
    dsoQVSetTriggerHPos(slot(), 0, 0);
    ASSERT_TRUE(ReadFrame());
    EXPECT_NEAR(Measure(0, kFrequency), 20e3, 0.6e3);
    EXPECT_NEAR(Measure(0, kPeakToPeak), 6.0, 0.3);
}

TEST_P(Scope, GarbageFramesAndSettingsDoNoHarm) {
    FaultPlan f;
    f.garbage = true;
    host().SetFaults(f);
    // Settings read back as garbage reach the library's cache, then frames.
    QVSetMessageBoxHandler([](const char*, const char*, void*) {}, nullptr);
    for (int i = 0; i < 3; ++i) {
        for (std::uint16_t ch = 0; ch < 2; ++ch) {
            dsoQVSetCHOnOff(slot(), 0, ch, 0);
            dsoQVSetCHVolt(slot(), 0, ch, 0);
            dsoQVSetCHPos(slot(), 0, ch, 0);
        }
        dsoQVSetTimeDiv(slot(), 0, 0);
        dsoQVSetTriggerHPos(slot(), 0, 0);
        dsoQVSetTriggerSource(slot(), 0, 0);
        dsoQVSetTriggerVPos(slot(), 0, 0);
        dsoQVGetSourceData(slot(), ch1.data(), ch2.data(), 1200);
        dsoGetSampleRate(slot());
    }
    QVSetMessageBoxHandler(nullptr, nullptr);
    host().SetFaults(FaultPlan{});
    SyncSettings(slot());
    EXPECT_TRUE(ReadFrame());
}

INSTANTIATE_TEST_SUITE_P(Links, Scope, ::testing::Values(Link::Usb, Link::Tcp), LinkName);

TEST(ScopeUsb, NotReadyFramesAreWaitedFor) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    ASSERT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
    SyncSettings(kUsbSlot);
    world.usbHost(kUsbSlotDevice)->With([](Instrument& m) { m.state().notReadyFrames = 3; });
    std::vector<int16_t> a(1200), b(1200);
    const auto t0 = Clock::now();
    EXPECT_EQ(dsoQVGetSourceData(kUsbSlot, a.data(), b.data(), 1200), 1);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count(), 290);
    EXPECT_NEAR(dsoQVGetMeasureResult(kUsbSlot, 0, kFrequency), 1e6, 0.02e6);
}

TEST(ScopeTcp, PeerClosingMidFrameFailsTheRead) {
    // A slot of its own: the closed connection stays with it.
    constexpr std::uint16_t kSlot = 8;
    SimWorld& world = SimWorld::Get();
    world.Reset();
    ASSERT_EQ(dsoQVConnectType(kSlot, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kSlot, 0x7F000001u, world.tcpPort()), 1);
    ASSERT_EQ(dsoQVDeviceConnect(kSlot), 1);
    SyncSettings(kSlot);
    FaultPlan f;
    f.closeMidFrame = true;
    world.tcpHost()->SetFaults(f);
    std::vector<int16_t> a(1200), b(1200);
    EXPECT_EQ(dsoQVGetSourceData(kSlot, a.data(), b.data(), 1200), 0);
}

}  // namespace
}  // namespace qv::sim::e2e
