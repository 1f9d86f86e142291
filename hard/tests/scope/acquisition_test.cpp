// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// dsoQVGetSourceData, dsoQVGetRealData, the measurement exports and
// dsoGetSampleRate over a fake instrument serving crafted frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <ostream>
#include <thread>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "reference_reconstruction.h"
#include "scope/frame_format.h"
#include "scope_test_support.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using test::Bytes;
using test::UsbInstrumentSetup;

// A sine around mid-scale with some deterministic noise and a clipped stretch.
Bytes SignalFrame(std::size_t bytes, double period, unsigned seed) {
    Bytes frame(bytes);
    // A plain generator on unsigned numbers, whose overflow wraps by the rules of the language.
    // The same seed therefore gives the same frame on every run.
    unsigned x = seed;
    for (std::size_t i = 0; i < bytes; ++i) {
        x = x * 1103515245u + 12345u;
        // Uses the upper half of the state, since the low bits of such a generator repeat quickly.
        // The result runs from -3 to 3.
        const double noise = static_cast<double>((x >> 16) % 7) - 3;
        double v = 128 + 90 * std::sin(6.283185307179586 * static_cast<double>(i) / period) + noise;
        // For 1200 bytes this covers indexes 401 to 419. Elsewhere the signal stays between 35 and
        // 221, so only this stretch reaches the limits.
        if (i > bytes / 3 && i < bytes / 3 + 20) v = i % 2 == 0 ? 300 : -40;  // clipped both ways
        // Limited before the cast, because converting a double outside 0 to 255 to this type is
        // undefined.
        frame[i] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return frame;
}

// Writes the settings straight into the device's slot, without any traffic, and attaches a server
// that answers frame reads. The settings stay open to change until the read, so a test adjusts
// them first and then computes what it expects.
struct Scope {
    std::uint16_t dev;
    test::UsbFrameServer server;

    Scope(UsbInstrumentSetup& usb, bool ch1, bool ch2, std::uint8_t timeDiv, float h) : dev(usb.dev()) {
        ScopeSettings& s = DeviceAt(dev).scope;
        s.chOnOff[0] = ch1 ? 1 : 0;
        s.chOnOff[1] = ch2 ? 1 : 0;
        s.timeDiv = timeDiv;
        s.triggerHPos = h;
        // The search looks for 255 - 127 = 128, the middle of the signal that SignalFrame makes.
        s.triggerVPos = 127;
        server.Attach(usb.instrument());
    }
    ScopeSettings& settings() { return DeviceAt(dev).scope; }
    // Works as a count because the flags are stored as 1 or 0.
    int channels() { return settings().chOnOff[0] + settings().chOnOff[1]; }
    // The frame's samples as the read unpacks them.
    void Unpacked(std::vector<std::int16_t>& a, std::vector<std::int16_t>& b) {
        // Uses the settings as they are at the time of the call, so it has to come after the last
        // change to them.
        UnpackFrame(server.frame->data(), settings().chOnOff[0] != 0, settings().chOnOff[1] != 0, settings().timeDiv,
                    a.data(), b.data());
    }
};

// The source is a channel index, 0 or 1, and slope 1 means falling. The period is counted in bytes
// of the raw frame, before it is unpacked into channels.
struct ReconstructCase {
    const char* name;
    bool ch1;
    bool ch2;
    std::uint8_t timeDiv;
    float h;
    std::uint8_t source;
    std::uint8_t slope;
    std::uint32_t length;
    double period;
};

// Lets the test framework print the case by name instead of dumping the bytes of the structure,
// pointer included.
void PrintTo(const ReconstructCase& c, std::ostream* os) { *os << c.name; }

class Reconstruction : public ::testing::TestWithParam<ReconstructCase> {};

// Unpacks the served frame, runs the reference reconstruction over it in place and compares the
// export's output point by point.
TEST_P(Reconstruction, MatchesTheStraightforwardComputation) {
    const ReconstructCase& c = GetParam();
    UsbInstrumentSetup usb(3);
    Scope scope(usb, c.ch1, c.ch2, c.timeDiv, c.h);
    scope.settings().triggerSource = c.source;
    scope.settings().triggerSlope = c.slope;
    *scope.server.frame = SignalFrame(static_cast<std::size_t>(scope.channels()) * 1200, c.period, c.timeDiv + 7u);

    // Unpacking fills a whole frame of 1200 samples even if fewer are asked for, while the
    // reference may need more, as with length 3000.
    const std::size_t capacity = std::max<std::size_t>(c.length, 1200);
    std::vector<std::int16_t> expected[2] = {std::vector<std::int16_t>(capacity, 0), std::vector<std::int16_t>(capacity, 0)};
    scope.Unpacked(expected[0], expected[1]);
    // Points per sample, worked out from the time base. Index 0 gives k = 2 and 5 x 0.25 = 1.25,
    // so one channel has 100 / 1.25 = 80. Index 6 with two channels would come to 200 / 125 = 1.6
    // but is set to exactly 2.
    const double ratio = c.timeDiv == 6 && scope.channels() == 2 ? 2.0 : scope.channels() * 100 / ([&] {
        // The whole part of k / 3 is the decade and the remainder picks 1, 2 or 5, so the integer
        // division is intended.
        const int k = c.timeDiv + 2;
        return std::pow(10.0, k / 3) * (k % 3 == 0 ? 1 : k % 3 == 1 ? 2 : 5) * 0.25;
    }());
    // Holds only for sources 0 and 1, which is why cases with another trigger source are tested
    // separately.
    const int other = 1 - c.source;
    const bool otherOn = other == 0 ? c.ch1 : c.ch2;
    test::ReferenceReconstruction::Run(&expected[c.source], otherOn ? &expected[other] : nullptr, ratio, c.h,
                                       c.slope == 1, 127, c.length);

    std::vector<std::int16_t> out[2] = {std::vector<std::int16_t>(capacity, 0), std::vector<std::int16_t>(capacity, 0)};
    ASSERT_EQ(dsoQVGetSourceData(3, c.ch1 ? out[0].data() : nullptr, c.ch2 ? out[1].data() : nullptr, c.length), 1);
    for (int ch = 0; ch < 2; ++ch) {
        if (!(ch == 0 ? c.ch1 : c.ch2)) continue;
        for (std::uint32_t i = 0; i < c.length; ++i) {
            // Stops at the first wrong point, so that a shifted window does not print thousands of
            // failures.
            ASSERT_EQ(out[ch][i], expected[ch][i]) << "channel " << ch << " point " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reconstruction,
    ::testing::Values(
        // 5 ns/div: R = 80, the window case with the trigger search.
        ReconstructCase{"R80Window", true, false, 0, 0.5f, 0, 0, 1200, 37.3},
        ReconstructCase{"R80Falling", true, false, 0, 0.3f, 0, 1, 1200, 61.0},
        // Two channels at 5 ns/div: R = 160, trigger on channel 2.
        ReconstructCase{"R160SecondChannelTriggers", true, true, 0, 0.5f, 1, 0, 1200, 90.0},
        // 50 ns/div: R = 8, the whole record.
        ReconstructCase{"R8WholeRecord", true, false, 3, 0.5f, 0, 0, 1200, 23.0},
        ReconstructCase{"R16TwoChannels", true, true, 3, 0.7f, 0, 1, 1200, 40.0},
        // 100 ns/div: R = 4, interpolation without a trigger search.
        ReconstructCase{"R4NoSearch", true, false, 4, 0.5f, 0, 0, 1200, 30.0},
        // 500 ns/div with both channels: R = 2 exactly.
        ReconstructCase{"R2TwoChannels", true, true, 6, 0.5f, 0, 0, 1200, 30.0},
        ReconstructCase{"R20LongWindow", true, false, 2, 0.5f, 0, 0, 3000, 50.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceData, UsesTheSettingsReadBackFromTheInstrument) {
    UsbInstrumentSetup usb(0);
    // Raw block: channel 1 on at 1 V/div, channel 2 off, 5 ns/div, trigger at 150/300
    // of the frame on channel 1, level byte 100 (-> 127), falling.
    Bytes reply = {0, 0, 0, 21, 1, 0, 0, 0, 6, 100, 0, 0, 0, 0, 5, 100, 1, 0, 0, 150, 0, 0, 1, 0, 100};
    // Answers the settings read below. The frame server is attached only after that reply has been
    // used.
    usb.instrument().QueueReply(reply);
    // Without an array for the caller the block is still decoded into the slot, which is what the
    // next read depends on.
    ASSERT_EQ(dsoQVReadAllSet(0, nullptr, 0), 1);
    test::UsbFrameServer server;
    *server.frame = SignalFrame(1200, 37.3, 9);
    server.Attach(usb.instrument());
    // Forgets the settings request, so that the chunk count below covers the frame read alone.
    usb.instrument().ClearRecord();

    // The channel that is off still needs an array here, because the unpacking takes both.
    std::vector<std::int16_t> expected(1200), unused(1200);
    UnpackFrame(server.frame->data(), true, false, 0, expected.data(), unused.data());
    test::ReferenceReconstruction::Run(&expected, nullptr, 80, 0.5, true, 127, 1200);
    std::vector<std::int16_t> a(1200);
    ASSERT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 1200), 1);
    EXPECT_EQ(a, expected);
    const auto written = usb.instrument().WrittenChunks();
    ASSERT_EQ(written.size(), 19u);  // one channel
    // The position 150/300 is half of the 1200 samples.
    EXPECT_EQ(test::RequestA(written[0]), 600);
}

TEST(SourceData, WindowStartsAtTheNominalPlaceWithoutANearLevelSample) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, false, 0, 0.5f);
    scope.settings().triggerVPos = 0;  // searched value 255: the frame never comes near it
    *scope.server.frame = Bytes(1200, 128);
    // A ramp that repeats from 100 to 149. Its varying values make a window that starts in the
    // wrong place visible, which the constant frame would hide.
    for (std::size_t i = 0; i < 1200; ++i) (*scope.server.frame)[i] = static_cast<std::uint8_t>(100 + i % 50);
    std::vector<std::int16_t> a(1200);
    ASSERT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 1200), 1);
    // Taken after the read, which leaves the whole interpolated record in the slot. The returned
    // window must be an exact slice of it.
    const std::int16_t* work = DeviceAt(0).interpWork.get();
    // 36825 - 600 gives 36225, so the nominal position lies in the middle of the 1200 points.
    const int start = static_cast<int>(73648 * 0.5 + 1) - 600;  // trunc(E h + 1) - trunc(H + 0.5)
    for (int i = 0; i < 1200; ++i) ASSERT_EQ(a[i], work[start + i]) << i;
}

TEST(SourceData, ClippedFrameStaysFlatAfterInterpolation) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, false, 3, 0.5f);
    *scope.server.frame = Bytes(1200, 227);  // 99 x 1.28 + 128.5 -> 255
    std::vector<std::int16_t> a(1200);
    ASSERT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 1200), 1);
    // Interpolating a constant must add no ripple, not even at the upper limit or at the ends of
    // the record.
    for (int i = 0; i < 1200; ++i) ASSERT_EQ(a[i], 255) << i;
}

// Interpolation needs both a ratio above the one reached here and a trigger channel that is on.
// Sources 1 and 0 each name the channel that is off, and 5 names neither, so the frame comes back
// just as it was unpacked.
TEST(SourceData, RawFramesWhenNothingIsInterpolated) {
    struct Case { bool ch1; bool ch2; std::uint8_t timeDiv; std::uint8_t source; };
    // 500 ns/div with one channel: R = 0.8. At 5 ns/div with the trigger source off: no interpolation.
    for (const Case c : {Case{true, false, 6, 0}, Case{true, false, 0, 1}, Case{false, true, 0, 0},
                         Case{true, false, 0, 5}}) {
        UsbInstrumentSetup usb(0);
        Scope scope(usb, c.ch1, c.ch2, c.timeDiv, 0.5f);
        scope.settings().triggerSource = c.source;
        *scope.server.frame = SignalFrame(1200, 33.0, 1);
        std::vector<std::int16_t> expected[2] = {std::vector<std::int16_t>(1200), std::vector<std::int16_t>(1200)};
        scope.Unpacked(expected[0], expected[1]);
        // Filled with -1, which no raw byte value equals, so that a point left unwritten differs
        // from the expected frame.
        std::vector<std::int16_t> a(1200, -1), b(1200, -1);
        ASSERT_EQ(dsoQVGetSourceData(0, c.ch1 ? a.data() : nullptr, c.ch2 ? b.data() : nullptr, 1200), 1);
        EXPECT_EQ(c.ch1 ? a : b, c.ch1 ? expected[0] : expected[1]) << int(c.timeDiv) << " " << int(c.source);
    }
}

TEST(SourceData, LengthOutsideTheInterpolatedRecordAndMissingArraysFailWithoutTraffic) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, false, 0, 0.5f);
    *scope.server.frame = Bytes(1200, 128);
    // Large enough for the longest window accepted below, so one array serves every call.
    std::vector<std::int16_t> a(73728);
    // At a ratio of 80, lengths from 21 to 73647 are accepted. 20 and 73648 are the first values
    // outside on either side.
    EXPECT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 20), 0);
    EXPECT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 73727 - 79), 0);
    EXPECT_EQ(dsoQVGetSourceData(0, nullptr, a.data(), 1200), 0);  // channel 1 is on
    // All three calls were refused before a request went out.
    EXPECT_TRUE(usb.instrument().WrittenChunks().empty());
    // The longest window that fits, and the shortest.
    EXPECT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 73727 - 80), 1);
    EXPECT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 21), 1);
    // Short windows at R = 2 would start before the interpolated record: kept inside it.
    scope.settings().timeDiv = 5;
    EXPECT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 21), 1);
    // Without interpolation any length is measured over the caller's array.
    scope.settings().timeDiv = 9;
    // The same length of 20 that was refused at 5 ns/div.
    EXPECT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 20), 1);
}

TEST(SourceData, HorizontalPositionsOutsideTheFrameStayInsideTheBuffers) {
    // 218.45 x 1200 is 262140, far beyond what 16 bits hold, while -0.5 and 1.5 lie just outside
    // the frame on either side.
    for (const float h : {-218.45f, 218.45f, -0.5f, 1.5f}) {
        UsbInstrumentSetup usb(0);
        Scope scope(usb, true, true, 0, h);
        *scope.server.frame = SignalFrame(2400, 40.0, 3);
        std::vector<std::int16_t> a(1200), b(1200);
        // Over USB A is h x N in 16 bits: whatever it is, the instrument's frame is read and reconstructed.
        EXPECT_EQ(dsoQVGetSourceData(0, a.data(), b.data(), 1200), 1) << h;
    }
}

// A square wave of period 100 samples between r = -64 and +64 (chPos 127).
Bytes SquareFrame() {
    Bytes frame(1200);
    // With the scale of 1.28 around 128.5, byte 78 gives 64.5 and byte 178 gives 192.5, both cut
    // to whole numbers. The frame holds twelve full periods.
    for (std::size_t i = 0; i < 1200; ++i) frame[i] = i % 100 < 50 ? 78 : 178;  // samples 64 and 192
    return frame;
}

TEST(Measurements, SquareWaveAtOneMicrosecondPerDivisionThroughTheExports) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, false, 7, 0.5f);
    scope.settings().chPos[0] = 127;
    scope.settings().chVolt[0] = 6;
    *scope.server.frame = SquareFrame();
    std::vector<std::int16_t> a(1200);
    ASSERT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 1200), 1);

    // 100 samples at 100 million per second last 1 microsecond, hence 1 MHz here and 1e-6 s below.
    // Each item is asked for by its bit, and the bit's number is also its index in the table.
    EXPECT_DOUBLE_EQ(dsoQVGetMeasureResult(0, 0, 1u << 1), 1e6);
    EXPECT_DOUBLE_EQ(dsoQVGetMeasureResult(0, 0, 1u << 4), 1e-6);
    // The span is 192 - 64 = 128 steps at 1 V/div, and the expected value equals 128 x 8 / 255.
    // The 1/32 V step of the real data conversion would give 4.0 instead.
    EXPECT_NEAR(dsoQVGetMeasureResult(0, 0, 1u << 0), 4.0157, 1e-4);
    EXPECT_EQ(dsoQVGetMeasureResult(0, 1, 1u << 1), 0.0);  // channel 2 was not measured
    // There is no channel index 2, and asking for one gives 0.0.
    EXPECT_EQ(dsoQVGetMeasureResult(0, 2, 1u << 1), 0.0);
    // Two rows of 13 items, with channel 2 starting at index 13.
    double table[26];
    dsoQVGetGetMeasure(0, table);
    EXPECT_DOUBLE_EQ(table[1], 1e6);
    EXPECT_DOUBLE_EQ(table[7], 0.5);
    EXPECT_EQ(table[13 + 1], 0.0);
    // A missing array must be tolerated.
    dsoQVGetGetMeasure(0, nullptr);

    // A cleared item reads 0.0 although its record is still there.
    EXPECT_EQ(dsoQVSetMeasureItem(0, 0, 0xFFFF & ~(1u << 1)), 0xFFFFu);
    EXPECT_EQ(dsoQVGetMeasureResult(0, 0, 1u << 1), 0.0);
    // Clearing one bit leaves the other items readable.
    EXPECT_DOUBLE_EQ(dsoQVGetMeasureResult(0, 0, 1u << 4), 1e-6);

    // Mask 0: the next frame writes no record and leaves the row as it was.
    EXPECT_EQ(dsoQVSetMeasureItem(0, 0, 0), 0xFFFFu & ~(1u << 1));
    *scope.server.frame = Bytes(1200, 128);
    // The new frame is flat and would give -1.0 for the frequency, so the old 1 MHz in the table
    // proves that the row was not rewritten.
    ASSERT_EQ(dsoQVGetSourceData(0, a.data(), nullptr, 1200), 1);
    dsoQVGetGetMeasure(0, table);
    EXPECT_DOUBLE_EQ(table[1], 1e6);
    // A channel outside 0 and 1 returns 0 and changes nothing, as the untouched mask of channel 2
    // shows.
    EXPECT_EQ(dsoQVSetMeasureItem(0, 2, 5), 0u);
    EXPECT_EQ(dsoQVSetMeasureItem(0, -1, 5), 0u);
    EXPECT_EQ(DeviceAt(0).measureItemMask[1], 0xFFFFu);
}

TEST(Measurements, FlatLineHasNoPeriod) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, true, 8, 0.5f);
    *scope.server.frame = Bytes(2400, 128);
    std::vector<std::int16_t> a(1200), b(1200);
    ASSERT_EQ(dsoQVGetSourceData(0, a.data(), b.data(), 1200), 1);
    double table[26];
    dsoQVGetGetMeasure(0, table);
    for (int row : {0, 13}) {
        // These items depend on a period. -1.0 marks one that was measured but not found, as
        // opposed to the 0.0 of a channel that was not measured.
        for (int item : {1, 4, 7, 8}) EXPECT_EQ(table[row + item], -1.0) << row << " " << item;
    }
    // Channel 2's records follow channel 1's.
    EXPECT_EQ(dsoQVGetMeasureResult(0, 1, 1u << 1), -1.0);
}

TEST(RealData, SamplesBecomeVoltsAroundTheChannelZero) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, false, 7, 0.5f);
    scope.settings().chVolt[0] = 5;   // 500 mV/div
    scope.settings().chPos[0] = 127;  // zero at 128
    *scope.server.frame = Bytes(1200, 153);  // 25 x 1.28 + 128.5 -> 160
    std::vector<float> volts(1200, -9.0f);
    ASSERT_EQ(dsoQVGetRealData(0, volts.data(), nullptr, 1200), 1);
    // Each step is 500 x 0.00003125 = 1/64 V, so (160 - 128) / 64 gives 0.5 V.
    EXPECT_EQ(volts[0], 0.5f);
    EXPECT_EQ(volts[1199], 0.5f);

    // Fewer values than a frame: the frame still has room, only len values are written.
    std::vector<float> few(101, -9.0f);
    ASSERT_EQ(dsoQVGetRealData(0, few.data(), nullptr, 100), 1);
    EXPECT_EQ(few[99], 0.5f);
    EXPECT_EQ(few[100], -9.0f);

    // Refused in turn: a length of zero, a missing array for the channel that is on and, after the
    // next change, a read with both channels off.
    EXPECT_EQ(dsoQVGetRealData(0, volts.data(), nullptr, 0), 0);
    EXPECT_EQ(dsoQVGetRealData(0, nullptr, volts.data(), 1200), 0);
    scope.settings().chOnOff[0] = 0;
    EXPECT_EQ(dsoQVGetRealData(0, volts.data(), volts.data(), 1200), 0);
}

TEST(RealData, TwoChannelsUseTheirOwnScales) {
    UsbInstrumentSetup usb(0);
    Scope scope(usb, true, true, 8, 0.5f);
    scope.settings().chVolt[1] = 7;  // 2 V/div
    scope.settings().chPos[1] = 55;  // zero at 200
    *scope.server.frame = Bytes(2400, 153);  // 25 x 1.25 + 128.5 -> 159
    std::vector<float> v1(1200), v2(1200);
    ASSERT_EQ(dsoQVGetRealData(0, v1.data(), v2.data(), 1200), 1);
    // Zero lies at 255 - 55 = 200 and a step is 1/16 V, so the result is -41 / 16 = -2.5625 V.
    EXPECT_EQ(v2[5], static_cast<float>((159 - 200) * (2000 * 0.00003125)));
    // Channel 1 keeps the scale and position that the setup left, with zero at 255 and 500 mV/div,
    // which gives -96 / 64 = -1.5 V. The same byte thus yields a different voltage on each
    // channel.
    EXPECT_EQ(v1[5], static_cast<float>((159 - 255) * (500 * 0.00003125)));
}

// The second channel halves the rate up to index 6, but at index 7 both cases give 100 million
// samples per second.
TEST(SampleRate, PerTimeBaseAndChannelsAndStoredInTheSlot) {
    test::SlotReset reset;
    struct Case { std::uint8_t timeDiv; bool ch2; double rate; };
    for (const Case c : {Case{0, false, 2.5e8}, Case{5, false, 2.5e8}, Case{6, false, 2e8}, Case{7, false, 1e8},
                         Case{8, false, 5e7}, Case{0, true, 1.25e8}, Case{6, true, 1e8}, Case{7, true, 1e8}}) {
        DeviceAt(1).scope.timeDiv = c.timeDiv;
        DeviceAt(1).scope.chOnOff[1] = c.ch2 ? 1 : 0;
        EXPECT_DOUBLE_EQ(dsoGetSampleRate(1), c.rate) << int(c.timeDiv) << " " << c.ch2;
        // The slot keeps the rate as a float, so the expected value is narrowed in the same way
        // before the exact comparison.
        EXPECT_EQ(DeviceAt(1).sampleRate, static_cast<float>(c.rate));
    }
    // Slots run from 0 to 31, so 32 is the first number outside.
    EXPECT_EQ(dsoGetSampleRate(32), 0.0);
    EXPECT_EQ(dsoGetSampleRate(0xFFFF), 0.0);
}

TEST(SourceData, DevicesAtDifferentRatiosOnTwoThreadsGetTheSequentialResults) {
    UsbInstrumentSetup usb(0);
    auto second = usb.bus().Add("usb#vid_0483&pid_7a10#bus1-port2#if0");
    // Ties the second instrument to slot 1 by its path, without a connect call.
    std::strcpy(DeviceAt(1).devicePath, "usb#vid_0483&pid_7a10#bus1-port2#if0");
    Scope fast(usb, true, false, 0, 0.5f);  // R = 80
    *fast.server.frame = SignalFrame(1200, 37.0, 5);
    test::UsbFrameServer slowServer;
    *slowServer.frame = SignalFrame(2400, 23.0, 6);
    slowServer.Attach(*second);
    ScopeSettings& slow = DeviceAt(1).scope;
    slow.timeDiv = 3;  // R = 16
    slow.triggerVPos = 127;

    // Uses EXPECT because the fatal checks of the test framework work only in functions that
    // return nothing. Both channels are joined into one vector so that a single comparison covers
    // them.
    auto frame = [](std::uint16_t dev) {
        std::vector<std::int16_t> a(1200), b(1200);
        EXPECT_EQ(dsoQVGetSourceData(dev, a.data(), b.data(), 1200), 1);
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Both results are taken one after the other before any thread starts. They are the reference,
    // so state shared between the two devices would show up later as a mismatch.
    const auto expectedFast = frame(0);
    const auto expectedSlow = frame(1);
    // Each thread writes only its own element, and both are read after the joins, so no lock is
    // needed.
    int mismatches[2] = {0, 0};
    std::thread t0([&] {
        for (int i = 0; i < 12; ++i) mismatches[0] += frame(0) != expectedFast;
    });
    std::thread t1([&] {
        for (int i = 0; i < 12; ++i) mismatches[1] += frame(1) != expectedSlow;
    });
    // The threads use local variables of this test by reference, so they must end before the
    // counts are read and the locals go away.
    t0.join();
    t1.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

}  // namespace
}  // namespace qv::hard
