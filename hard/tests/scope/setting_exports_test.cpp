// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope setting exports end to end: packets on the fake bus, replies,
// the cached settings, the autoset wait and the mismatched-echo message.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "qv/platform/clock.h"
#include "qv/platform/fake_clock.h"
#include "scope/setting_command.h"
#include "scope_test_support.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using test::Bytes;
using test::UsbInstrumentSetup;

// Drives the exported scope setters against a fake USB instrument, and once over TCP, checking the
// packet sent, the value returned and the cached setting. In the packets, byte 3 is 1 for a query
// and 0 for a set, byte 4 is the setting's index and the value follows from byte 5; a reply echoes
// the index in byte 3 and carries its value from byte 4. A set caches the decoding of what it
// sent, a query the decoding of the reply. The autoset tests replace the clock, because a pending
// autoset makes the next command wait.
Bytes Head(const Bytes& packet) { return Bytes(packet.begin(), packet.begin() + 10); }

// The 99 passed in must not show up anywhere: a query sends zeros in the value bytes and takes 7
// from the reply. The chunk is compared whole, so its length of 10 is checked too.
TEST(ScopeSettingExports, TimeDivQueryAsksWithoutValueAndStoresTheReply) {
    UsbInstrumentSetup usb(2);
    usb.instrument().QueueReply({0x00, 0x00, 0x00, 0x0E, 0x07, 0x00});
    EXPECT_EQ(dsoQVSetTimeDiv(2, 99, 0), 7);
    EXPECT_EQ(DeviceAt(2).scope.timeDiv, 7);
    const auto written = usb.instrument().WrittenChunks();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], (Bytes{0, 0x0A, 0, 1, 14, 0, 0, 0, 0, 0}));
    EXPECT_EQ(usb.instrument().ReadLengths(), (std::vector<std::size_t>{64}));
}

// The reply echoes index 9 although time/div is index 14. The message names both, and the value 7
// is returned and cached just as for a matching echo.
TEST(ScopeSettingExports, MismatchedEchoIsShownAndTheValueStillUsed) {
    UsbInstrumentSetup usb(0);
    // The catcher must exist before the call, since it only collects boxes shown during its
    // lifetime.
    test::MessageBoxes boxes;
    usb.instrument().QueueReply({0x00, 0x00, 0x00, 0x09, 0x07, 0x00});
    EXPECT_EQ(dsoQVSetTimeDiv(0, 0, 0), 7);
    EXPECT_EQ(DeviceAt(0).scope.timeDiv, 7);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Scope读取Index14 返回Index 9");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
}

// One set-mode case: what goes out, what comes back, what the cache holds.
struct SetCase {
    // Becomes the test's name suffix, so it has to be unique and made of characters GoogleTest
    // accepts in names.
    const char* name;
    std::function<int(std::uint16_t dev)> call;
    Bytes sent;  // request bytes 0..9
    // The decoded value, which may differ from the argument: position 255 comes back as 254.
    int result;
    // A predicate, because the cases look at different fields and some also check that a
    // neighbouring one is untouched.
    std::function<bool(const ScopeSettings&)> cached;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a case fails.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class ScopeSetters : public ::testing::TestWithParam<SetCase> {};

// The cases are written for slot 1, so the setup, the call and the cache check have to use the
// same slot. No reply is queued: the result comes from decoding the value that was sent.
TEST_P(ScopeSetters, SendEncodedValueAndCacheItsDecoding) {
    const SetCase& c = GetParam();
    UsbInstrumentSetup usb(1);
    EXPECT_EQ(c.call(1), c.result);
    const auto written = usb.instrument().WrittenChunks();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(Head(written[0]), c.sent);
    EXPECT_TRUE(usb.instrument().ReadLengths().empty());  // set mode reads nothing
    EXPECT_TRUE(c.cached(DeviceAt(1).scope));
}

// The second channel's indices lie 6 above the first's, as with coupling at 1 and 7 or position at
// 5 and 11. Position 128 is sent as 200 - 128 / 1.275, truncated to 99, and decodes to 101 *
// 1.275, truncated to 128. Horizontal position travels as three times its magnitude, 50 as 150 or
// 0x96, with the sign in byte 7. Narrowing differs between settings: 0x100 switches a channel off
// because only the low byte counts, yet turns the bandwidth limit on. Time/div 0x0103 sends both
// bytes but caches only 3.
const SetCase kSetCases[] = {
    // DC travels as the instrument's 0.
    {"CoupleDc", [](std::uint16_t d) { return dsoQVSetCHCouple(d, QV_COUPLING_DC, 0, QV_SET); },
     {0, 10, 0, 0, 1, 0, 0, 0, 0, 0}, QV_COUPLING_DC,
     [](const ScopeSettings& s) { return s.chCouple[0] == QV_COUPLING_DC; }},
    {"CoupleFive", [](std::uint16_t d) { return dsoQVSetCHCouple(d, 5, 1, 1); }, {0, 10, 0, 0, 7, 2, 0, 0, 0, 0},
     QV_COUPLING_GND, [](const ScopeSettings& s) { return s.chCouple[1] == QV_COUPLING_GND; }},
    {"PosZero", [](std::uint16_t d) { return dsoQVSetCHPos(d, 0, 0, 1); }, {0, 10, 0, 0, 5, 200, 0, 0, 0, 0}, 0,
     [](const ScopeSettings& s) { return s.chPos[0] == 0; }},
    {"Pos255", [](std::uint16_t d) { return dsoQVSetCHPos(d, 255, 1, 1); }, {0, 10, 0, 0, 11, 0, 0, 0, 0, 0}, 254,
     [](const ScopeSettings& s) { return s.chPos[1] == 254; }},
    {"Pos128", [](std::uint16_t d) { return dsoQVSetCHPos(d, 128, 0, 1); }, {0, 10, 0, 0, 5, 99, 0, 0, 0, 0}, 128,
     [](const ScopeSettings& s) { return s.chPos[0] == 128; }},
    {"HPosPlus50", [](std::uint16_t d) { return dsoQVSetTriggerHPos(d, 50, 1); },
     {0, 10, 0, 0, 15, 0x96, 0x00, 0x00, 0, 0}, 50, [](const ScopeSettings& s) { return s.triggerHPos == 0.5f; }},
    {"HPosMinus50", [](std::uint16_t d) { return dsoQVSetTriggerHPos(d, -50, 1); },
     {0, 10, 0, 0, 15, 0x96, 0x00, 0x01, 0, 0}, -50, [](const ScopeSettings& s) { return s.triggerHPos == -0.5f; }},
    {"HPosLargest", [](std::uint16_t d) { return dsoQVSetTriggerHPos(d, -21845, 1); },
     {0, 10, 0, 0, 15, 0xFF, 0xFF, 0x01, 0, 0}, -21845, [](const ScopeSettings& s) { return s.triggerHPos < -218.0f; }},
    {"LevelZero", [](std::uint16_t d) { return dsoQVSetTriggerVPos(d, 0, 1); }, {0, 10, 0, 0, 20, 200, 0, 0, 0, 0}, 0,
     [](const ScopeSettings& s) { return s.triggerVPos == 0; }},
    {"Level255", [](std::uint16_t d) { return dsoQVSetTriggerVPos(d, 255, 1); }, {0, 10, 0, 0, 20, 0, 0, 0, 0, 0}, 255,
     [](const ScopeSettings& s) { return s.triggerVPos == 255; }},
    {"OnOffLowByte", [](std::uint16_t d) { return dsoQVSetCHOnOff(d, 0x100, 1, 1); }, {0, 10, 0, 0, 6, 0, 0, 0, 0, 0},
     0, [](const ScopeSettings& s) { return s.chOnOff[1] == 0 && s.chOnOff[0] == 1; }},
    {"Probe", [](std::uint16_t d) { return dsoQVSetCHProbe(d, 0x1203, 1, 1); }, {0, 10, 0, 0, 8, 3, 0, 0, 0, 0}, 3,
     [](const ScopeSettings& s) { return s.chProbe[1] == 3; }},
    {"BWLimit", [](std::uint16_t d) { return dsoQVSetCHBWLimit(d, 0x100, 0, 1); }, {0, 10, 0, 0, 3, 1, 0, 0, 0, 0}, 1,
     [](const ScopeSettings& s) { return s.chBWLimit[0] == 1; }},
    {"Volt", [](std::uint16_t d) { return dsoQVSetCHVolt(d, 8, 1, 1); }, {0, 10, 0, 0, 10, 8, 0, 0, 0, 0}, 8,
     [](const ScopeSettings& s) { return s.chVolt[1] == 8; }},
    {"Source", [](std::uint16_t d) { return dsoQVSetTriggerSource(d, 1, 1); }, {0, 10, 0, 0, 16, 1, 0, 0, 0, 0}, 1,
     [](const ScopeSettings& s) { return s.triggerSource == 1; }},
    {"SlopeOther", [](std::uint16_t d) { return dsoQVSetTriggerSlope(d, 9, 1); }, {0, 10, 0, 0, 17, 2, 0, 0, 0, 0}, 2,
     [](const ScopeSettings& s) { return s.triggerSlope == 2; }},
    {"Sweep", [](std::uint16_t d) { return dsoQVSetTriggerSweep(d, -1, 1); }, {0, 10, 0, 0, 18, 1, 0, 0, 0, 0},
     QV_SWEEP_NORMAL, [](const ScopeSettings& s) { return s.triggerSweep == QV_SWEEP_NORMAL; }},
    {"YTFormat", [](std::uint16_t d) { return dsoQVSetYTFormat(d, QV_FORMAT_XY, QV_SET); },
     {0, 10, 0, 0, 13, 1, 0, 0, 0, 0}, QV_FORMAT_XY, [](const ScopeSettings& s) { return s.ytFormat == QV_FORMAT_XY; }},
    {"TimeDivTwoBytes", [](std::uint16_t d) { return dsoQVSetTimeDiv(d, 0x0103, 1); },
     {0, 10, 0, 0, 14, 3, 1, 0, 0, 0}, 3, [](const ScopeSettings& s) { return s.timeDiv == 3; }},
    {"RunStop", [](std::uint16_t d) { return dsoQVSetRunStop(d, 5, 1); }, {0, 10, 0, 0, 12, 1, 0, 0, 0, 0}, 1,
     [](const ScopeSettings& s) { return s.runStop == 1; }},
    {"ZeroCali", [](std::uint16_t d) { return dsoQVScopeZeroCali(d); }, {0, 10, 0, 0, 23, 0, 0, 0, 0, 0}, 1,
     [](const ScopeSettings& s) { return s.autoSetPending == 0; }},
};
INSTANTIATE_TEST_SUITE_P(Cases, ScopeSetters, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed exchange leaves the value 0, which is decoded and cached like any other. Zero is not
// neutral for all settings: coupling becomes 1, channel position 254 and trigger level 255.
TEST(ScopeSettingExports, AFailedExchangeStoresWhatZeroDecodesTo) {
    UsbInstrumentSetup usb(0);
    ScopeSettings& s = DeviceAt(0).scope;
    // Start values that differ from the expected ones, so that the stores after the failures can
    // be seen.
    s.chCouple[0] = 0;
    s.chPos[0] = 100;
    s.triggerVPos = 10;
    // A failed send in set mode, a failed reply in query mode.
    usb.instrument().QueueWriteFailure();
    EXPECT_EQ(dsoQVSetCHOnOff(0, 1, 0, 1), 0);
    usb.instrument().QueueWriteFailure();
    EXPECT_EQ(dsoQVSetCHCouple(0, 0, 0, 1), 0);
    usb.instrument().QueueReadFailure();
    // The export returns 0 for the failure while the cache receives 254, so the two must not be
    // assumed equal.
    EXPECT_EQ(dsoQVSetCHPos(0, 0, 0, 0), 0);
    usb.instrument().QueueReadFailure();
    EXPECT_EQ(dsoQVSetTriggerVPos(0, 0, 0), 0);
    usb.instrument().QueueWriteFailure();
    EXPECT_EQ(dsoQVSetTriggerHPos(0, 50, 1), 0);
    EXPECT_EQ(s.chOnOff[0], 0);
    EXPECT_EQ(s.chCouple[0], 1);
    EXPECT_EQ(s.chPos[0], 254);
    EXPECT_EQ(s.triggerVPos, 255);
    EXPECT_EQ(s.triggerHPos, 0.0f);
}

// Bad arguments return 0 before anything is sent, and unlike a failed exchange they leave the
// cache alone.
TEST(ScopeSettingExports, ChannelAboveOneAndOversizedHPosAreRejectedWithoutTraffic) {
    UsbInstrumentSetup usb(0);
    // A copy, not a reference, so that the later comparison is against the old state.
    const ScopeSettings before = DeviceAt(0).scope;
    EXPECT_EQ(dsoQVSetCHVolt(0, 3, 2, 1), 0);
    EXPECT_EQ(dsoQVSetCHOnOff(0, 1, 0xFFFF, 0), 0);
    EXPECT_EQ(dsoQVSetCHPos(0, 5, 7, 1), 0);
    // 21846 * 3 is 65538, which no longer fits the 16 bits below the sign; 21845 gives exactly
    // 65535.
    EXPECT_EQ(dsoQVSetTriggerHPos(0, 21846, 1), 0);
    EXPECT_EQ(dsoQVSetTriggerHPos(0, -32768, 1), 0);
    EXPECT_TRUE(usb.instrument().WrittenChunks().empty());
    EXPECT_EQ(DeviceAt(0).scope.triggerHPos, before.triggerHPos);
    EXPECT_EQ(DeviceAt(0).scope.chVolt[0], before.chVolt[0]);
    // In query form the position argument is ignored, so any value may be passed.
    usb.instrument().QueueReply({0, 0, 0, 15, 0x2C, 0x01, 0x00});
    // The reply bytes 0x2C 0x01 make 300, returned as 300 / 3 = 100 and cached as 300 / 300 = 1.0.
    EXPECT_EQ(dsoQVSetTriggerHPos(0, -32768, 0), 100);
    EXPECT_EQ(DeviceAt(0).scope.triggerHPos, 1.0f);
}

// The line reports the decoded value, not the requested 40: the failed send leaves 0, which
// decodes to level 255. The text is matched exactly, spelling and spaces included.
TEST(ScopeSettingExports, TriggerLevelWritesItsDebugLine) {
    UsbInstrumentSetup usb(0);
    test::DebugLines lines;
    usb.instrument().QueueWriteFailure();
    EXPECT_EQ(dsoQVSetTriggerVPos(0, 40, 1), 0);
    EXPECT_EQ(lines.Count("Set Tigger VPos  255 \n"), 1);
}

// A width of 6 is cut to 4, so the reply bytes 0x05 and 0x06 are ignored. The value 0x7777 stays
// out of the packet because the last argument, 0, asks for a query.
TEST(ScopeSettingCommand, WidthAboveFourReadsFourBytes) {
    UsbInstrumentSetup usb(0);
    usb.instrument().QueueReply({0, 0, 0, 3, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    const Outcome<std::uint32_t> out = ScopeSettingCommand(DeviceAt(0), 0x7777, 3, 6, 0);
    EXPECT_TRUE(out.ok());
    EXPECT_EQ(out.value, 0x04030201u);
    EXPECT_EQ(Head(usb.instrument().WrittenChunks()[0]), (Bytes{0, 10, 0, 1, 3, 0, 0, 0, 0, 0}));
}

// The autoset itself returns without sleeping and only marks the wait as pending. The next command
// pays the 500 ms, clears the mark and then sends.
TEST(ScopeAutoSet, NextCommandSleepsHalfASecondFirst) {
    UsbInstrumentSetup usb(0);
    platform::FakeClock clock;
    EXPECT_EQ(dsoQVScopeAutoSet(0), 1);
    EXPECT_EQ(DeviceAt(0).scope.autoSetPending, 1);
    EXPECT_EQ(Head(usb.instrument().WrittenChunks()[0]), (Bytes{0, 10, 0, 0, 19, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(clock.Sleeps().empty());

    EXPECT_EQ(dsoQVSetTimeDiv(0, 3, 1), 3);
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{500}));
    EXPECT_EQ(DeviceAt(0).scope.autoSetPending, 0);
    EXPECT_EQ(usb.instrument().WrittenChunks().size(), 2u);
    // Only the first command after the autoset waits.
    EXPECT_EQ(dsoQVSetTimeDiv(0, 4, 1), 4);
    EXPECT_EQ(clock.Sleeps().size(), 1u);
}

// The tick and sleep overrides are lambdas without captures, so they can reach only static state
// such as these two. Both tests that use them reset them first.
std::uint32_t g_autoSetTicks = 0;
std::vector<std::uint32_t> g_sleeps;

// The sleep override here records without advancing time, so only clock readings move it. At 700
// ms a reading, 29 steps give 20300 ms, the first total past the limit.
TEST(ScopeAutoSet, GivesUpWhenTheInstrumentTakesNothingForTwentySeconds) {
    UsbInstrumentSetup usb(0);
    // Every look at the clock finds 700 ms passed: each failed send takes time.
    g_autoSetTicks = 5000;
    g_sleeps.clear();
    platform::OverrideTickSource([] { return g_autoSetTicks += 700; });
    platform::OverrideSleep([](std::uint32_t ms) { g_sleeps.push_back(ms); });
    usb.bus().Unplug(usb.instrumentPtr());
    EXPECT_EQ(dsoQVScopeAutoSet(0), 0);
    EXPECT_EQ(DeviceAt(0).scope.autoSetPending, 1);  // set whatever the outcome

    DeviceAt(0).scope.timeDiv = 9;
    // Read directly rather than through the tick source, so taking the start time does not add a
    // step.
    const std::uint32_t start = g_autoSetTicks;
    EXPECT_EQ(dsoQVSetTimeDiv(0, 3, 1), 0);
    EXPECT_EQ(DeviceAt(0).scope.timeDiv, 0);  // the decoding of a failed exchange
    ASSERT_FALSE(g_sleeps.empty());
    EXPECT_EQ(g_sleeps.front(), 500u);
    EXPECT_GE(g_autoSetTicks - start, 20000u);
    // Two extra steps are allowed, for readings taken around the limit check.
    EXPECT_LT(g_autoSetTicks - start, 20000u + 2 * 700);
    platform::OverrideTickSource(nullptr);
    platform::OverrideSleep(nullptr);
}

// A reading advances the clock by only 1 ms while a sleep advances it by its full length. A loop
// that polled without pausing would still reach the limit, but with almost nothing in the slept
// total.
TEST(ScopeAutoSet, WaitForAnAbsentInstrumentSleepsBetweenAttempts) {
    UsbInstrumentSetup usb(0);
    // A send to an unplugged instrument fails at once: only sleeping makes time pass.
    g_autoSetTicks = 5000;
    g_sleeps.clear();
    platform::OverrideTickSource([] { return ++g_autoSetTicks; });
    platform::OverrideSleep([](std::uint32_t ms) {
        g_sleeps.push_back(ms);
        g_autoSetTicks += ms;
    });
    usb.bus().Unplug(usb.instrumentPtr());
    EXPECT_EQ(dsoQVScopeAutoSet(0), 0);
    const std::uint32_t start = g_autoSetTicks;
    EXPECT_EQ(dsoQVSetTimeDiv(0, 3, 1), 0);
    const std::uint32_t waited = g_autoSetTicks - start;
    std::uint32_t slept = 0;
    for (const std::uint32_t ms : g_sleeps) slept += ms;
    // The totals are already taken, so the overrides can go before the checks and do not reach
    // later tests.
    platform::OverrideTickSource(nullptr);
    platform::OverrideSleep(nullptr);
    EXPECT_GE(waited, kAutoSetLimitMs);
    // Nearly all of the 20 s is spent asleep, not polling.
    EXPECT_GE(slept, kAutoSetLimitMs - 1000);
    // The settling sleep comes first, and the wait ends on the shorter-term pause between send
    // attempts.
    EXPECT_EQ(g_sleeps.front(), kAutoSetSettleMs);
    EXPECT_EQ(g_sleeps.back(), kAutoSetRetryPauseMs);
}

// Over TCP byte 0 is 0x55 where USB has 0; the remaining nine bytes match the USB query for
// time/div. Connection type and address are set before connecting, and a failure in any of these
// steps ends the test.
TEST(ScopeSettingExports, QueryOverTcpGoesThroughTheLink) {
    test::SlotReset reset;
    test::LoopbackPeer peer;
    peer.QueueReply({0x55, 0, 0, 0x0E, 0x05, 0x00});
    ASSERT_EQ(dsoQVConnectType(4, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(4, test::LoopbackPeer::kAddress, peer.port()), 1);
    ASSERT_EQ(dsoQVDeviceConnect(4), 1);
    EXPECT_EQ(dsoQVSetTimeDiv(4, 0, 0), 5);
    // Makes sure the peer has recorded the request before it is indexed.
    ASSERT_TRUE(peer.WaitForRequests(1));
    EXPECT_EQ(peer.Requests()[0], (Bytes{0x55, 10, 0, 1, 14, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace qv::hard
