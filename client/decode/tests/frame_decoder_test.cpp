// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// sigrok's decoders on the simulator's serial lines (UART text, an I2C
// transaction) and on a drawn SPI frame; options that do not fit give no
// bytes or errors, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "qv/decode/frame_decoder.h"
#include "qv/sim/instrument_state.h"
#include "qv/sim/scope_frame.h"
#include "qv/sim/signal.h"
#include "qv/sim/wire.h"

namespace qv::decode {
namespace {

namespace sc = sim::wire::scope;

struct VoltFrame {
    std::vector<double> volts[2];
    double sampleIntervalS = 0;

    std::vector<std::span<const double>> Channels() const { return {volts[0], volts[1]}; }
};

// Both channels at 1 V/div about 0 V, triggered falling at about 1.7 V on
// `triggerChannel`, in volts as the host reads them.
VoltFrame SimulatedFrame(const char* ch1, const char* ch2, std::uint8_t timeDiv, int triggerChannel) {
    sim::InstrumentState s = sim::DefaultInstrumentState();
    std::string error;
    EXPECT_TRUE(sim::ParseSignalSpec(ch1, &s.signals[0], &error)) << error;
    EXPECT_TRUE(sim::ParseSignalSpec(ch2, &s.signals[1], &error)) << error;
    for (int c = 0; c < 2; ++c) {
        s.scope[c * sc::kChannelStride + sc::kChOnOff] = 1;
        s.scope[c * sc::kChannelStride + sc::kChVolt] = 6;
        s.scope[c * sc::kChannelStride + sc::kChPos] = 100;
    }
    s.scope[sc::kTimeDiv] = timeDiv;
    s.scope[sc::kBlockTriggerSource] = static_cast<std::uint8_t>(triggerChannel);
    s.scope[sc::kBlockTriggerSlope] = 1;
    s.scope[sc::kBlockTriggerLevel] = 142;
    const auto codes = sim::SynthesiseFrame(s, sim::FrameRequest{2, 100}, 3);
    VoltFrame frame;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const double level = std::trunc((codes[i] - 128) * 1.25 + 128.5);
        frame.volts[i % 2].push_back((level - sim::ZeroLevel(100)) / 32.0);
    }
    frame.sampleIntervalS = sim::FramePointSeconds(timeDiv, 2);
    return frame;
}

std::string Text(const DecodeResult& result) {
    std::string text;
    for (const auto& item : result.items) {
        if (item.kind == ItemKind::kByte && !item.frameError) text += static_cast<char>(item.value);
    }
    return text;
}

TEST(FrameDecoder, ReadsTheSimulatedUartText) {
    // 1 ms/div: 10 us per point, about ten points per bit at 9600 baud.
    const VoltFrame frame = SimulatedFrame("uart,baud=9600,text=HELLO", "dc", 16, 0);
    DecodeConfig config;
    config.uart.baudRate = 9600;
    FrameDecoder decoder(config);
    const DecodeResult result = decoder.Decode(frame.Channels(), frame.sampleIntervalS);
    ASSERT_EQ(result.error, "");
    // 12 ms of record: HELLO, a gap, then HELLO again.
    EXPECT_EQ(Text(result).substr(0, 7), "HELLOHE");
    ASSERT_FALSE(result.items.empty());
    // The first start bit is at the trigger, point 100; its byte follows it.
    EXPECT_NEAR(static_cast<double>(result.items[0].startSample), 100 + 10.4, 6);
    // Annotations sit in named rows of the decoder.
    ASSERT_FALSE(result.annotations.empty());
    for (const auto& a : result.annotations) ASSERT_LT(static_cast<std::size_t>(a.row), result.rowNames.size());
    // The same decoder again: each frame decodes afresh.
    EXPECT_EQ(Text(decoder.Decode(frame.Channels(), frame.sampleIntervalS)), Text(result));
}

// A clock and data protocol with the clock on channel 1, the data on 2.
DecodeConfig ClockOnOneDataOnTwo(Protocol protocol) {
    DecodeConfig config;
    config.protocol = protocol;
    config.clockChannel = 0;
    config.dataChannel = 1;
    return config;
}

TEST(FrameDecoder, ReadsTheSimulatedI2cTransaction) {
    // 100 us/div: 1 us per point, ten points per bit at 100 kHz.
    const VoltFrame frame = SimulatedFrame("i2c-scl,addr=0x50,data=48:65:6c", "i2c-sda,addr=0x50,data=48:65:6c", 13, 1);
    const DecodeResult result = FrameDecoder(ClockOnOneDataOnTwo(Protocol::kI2c)).Decode(frame.Channels(), frame.sampleIntervalS);
    ASSERT_EQ(result.error, "");
    std::vector<std::string> seen;
    for (const auto& item : result.items) seen.push_back(ItemLabel(item) + " " + ItemHex(item));
    ASSERT_GE(seen.size(), 10u) << testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 10),
              (std::vector<std::string>{"start ", "address W 0x50", "ack ", "byte 0x48", "ack ", "byte 0x65", "ack ",
                                        "byte 0x6C", "ack ", "stop "}));
}

// An SPI frame drawn here: mode 0, MSB first, data set while the clock is low.
VoltFrame SpiFrame(const std::vector<std::uint8_t>& bytes) {
    VoltFrame frame;
    frame.sampleIntervalS = 1e-6;
    auto push = [&](int clock, int data, int n) {
        for (int i = 0; i < n; ++i) {
            frame.volts[0].push_back(clock ? 3.3 : 0.0);
            frame.volts[1].push_back(data ? 3.3 : 0.0);
        }
    };
    push(0, 0, 20);
    for (std::uint8_t byte : bytes) {
        for (int b = 7; b >= 0; --b) {
            push(0, (byte >> b) & 1, 5);
            push(1, (byte >> b) & 1, 5);
        }
        push(0, 0, 20);
    }
    return frame;
}

TEST(FrameDecoder, ReadsADrawnSpiFrame) {
    const VoltFrame frame = SpiFrame({0xA5, 0x3C, 0x00});
    DecodeConfig config = ClockOnOneDataOnTwo(Protocol::kSpi);
    const DecodeResult result = FrameDecoder(config).Decode(frame.Channels(), frame.sampleIntervalS);
    ASSERT_EQ(result.error, "");
    std::vector<std::uint32_t> values;
    for (const auto& item : result.items) {
        if (item.kind == ItemKind::kByte) values.push_back(item.value);
    }
    EXPECT_EQ(values, (std::vector<std::uint32_t>{0xA5, 0x3C, 0x00}));
    // Sampled on the other edge (CPHA 1) the same frame reads differently.
    config.spi.clockPhase = 1;
    EXPECT_NE(Text(FrameDecoder(config).Decode(frame.Channels(), frame.sampleIntervalS)), "\xA5<");
}

TEST(FrameDecoder, OptionsThatDoNotFitGiveErrorsNotACrash) {
    const VoltFrame frame = SimulatedFrame("uart,baud=9600,text=HELLO", "dc", 16, 0);
    DecodeConfig config;
    // Four times too slow: the line never idles for a character of 2400
    // baud, so nothing is read.
    config.uart.baudRate = 2400;
    const DecodeResult slow = FrameDecoder(config).Decode(frame.Channels(), frame.sampleIntervalS);
    ASSERT_EQ(slow.error, "");
    EXPECT_TRUE(slow.items.empty());
    // Four times too fast: characters with framing errors, not the text.
    config.uart.baudRate = 38400;
    const DecodeResult fast = FrameDecoder(config).Decode(frame.Channels(), frame.sampleIntervalS);
    ASSERT_EQ(fast.error, "");
    EXPECT_EQ(Text(fast).find("HEL"), std::string::npos);
    bool framingError = false;
    for (const auto& item : fast.items) framingError |= item.frameError || item.kind == ItemKind::kError;
    EXPECT_TRUE(framingError);

    config.uart.baudRate = 9600;
    config.levels[0].thresholdV = 10.0;  // never crossed: an idle low line
    EXPECT_TRUE(FrameDecoder(config).Decode(frame.Channels(), frame.sampleIntervalS).items.empty());

    struct Bad {
        const char* what;
        DecodeConfig config;
        double interval;
    };
    DecodeConfig badBits;
    badBits.uart.dataBits = 12;
    DecodeConfig sameChannel;
    sameChannel.protocol = Protocol::kI2c;
    sameChannel.clockChannel = sameChannel.dataChannel = 0;
    DecodeConfig noChannel;
    noChannel.dataChannel = 2;
    const Bad bad[] = {{"data bits", badBits, 1e-5},
                       {"one channel for two lines", sameChannel, 1e-5},
                       {"no such channel", noChannel, 1e-5},
                       {"no sample rate", DecodeConfig{}, 0.0}};
    for (const auto& b : bad) {
        const DecodeResult result = FrameDecoder(b.config).Decode(frame.Channels(), b.interval);
        EXPECT_NE(result.error, "") << b.what;
        EXPECT_TRUE(result.items.empty()) << b.what;
    }
    // A channel left empty decodes nothing.
    EXPECT_TRUE(FrameDecoder(DecodeConfig{}).Decode({}, 1e-5).items.empty());
}

// A 73,728-point frame whose line toggles every point: never idle, so no
// UART character ever starts.
VoltFrame SquareEveryPoint() {
    VoltFrame frame;
    frame.sampleIntervalS = 1e-6;
    for (int i = 0; i < 73728; ++i) {
        frame.volts[0].push_back(i % 2 ? 3.3 : 0.0);
        frame.volts[1].push_back(i % 3 ? 3.3 : 0.0);
    }
    return frame;
}

// Every uart and spi session of libsigrokdecode 0.5.3 used to cost Python's
// True and False a reference each, and Python aborts the process when one
// of them reaches zero: some ninety sessions in. Each case here runs more
// sessions than that on its own.
TEST(FrameDecoder, ManySessionsInARowDoNotWearOutPython) {
    const VoltFrame square = SquareEveryPoint();
    const VoltFrame text = SimulatedFrame("uart,baud=9600,text=HELLO", "dc", 16, 0);
    const VoltFrame spi = SpiFrame({0xA5});
    DecodeConfig uartFast;
    uartFast.uart.baudRate = 115200 * 8;  // bits far shorter than the points
    DecodeConfig spiLsb = ClockOnOneDataOnTwo(Protocol::kSpi);
    spiLsb.spi.msbFirst = false;
    spiLsb.spi.clockPolarity = 1;
    struct Case {
        const char* what;
        DecodeConfig config;
        const VoltFrame* frame;
    };
    const Case cases[] = {{"uart on a line that never idles", DecodeConfig{}, &square},
                          {"uart far faster than the points", uartFast, &square},
                          {"uart reading text", DecodeConfig{}, &text},
                          {"spi", ClockOnOneDataOnTwo(Protocol::kSpi), &spi},
                          {"spi lsb first, cpol 1", spiLsb, &spi},
                          {"i2c", ClockOnOneDataOnTwo(Protocol::kI2c), &spi}};
    for (const Case& c : cases) {
        FrameDecoder decoder(c.config);
        for (int session = 0; session < 200; ++session) {
            ASSERT_EQ(decoder.Decode(c.frame->Channels(), c.frame->sampleIntervalS).error, "") << c.what;
        }
    }
}

TEST(FrameDecoder, DecodersOnManyThreadsShareTheOneSigrokThread) {
    const VoltFrame frame = SimulatedFrame("uart,baud=9600,text=HELLO", "dc", 16, 0);
    std::string texts[3];
    std::vector<std::thread> threads;
    for (auto& text : texts) {
        threads.emplace_back([&] { text = Text(FrameDecoder(DecodeConfig{}).Decode(frame.Channels(), frame.sampleIntervalS)); });
    }
    for (auto& t : threads) t.join();
    for (const auto& text : texts) EXPECT_EQ(text.substr(0, 5), "HELLO");
}

}  // namespace
}  // namespace qv::decode
