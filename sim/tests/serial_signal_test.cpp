// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The serial lines the simulator plays (UART, an I2C pair): their command
// line, their bit patterns level by level, and their frames.
#include <gtest/gtest.h>

#include <cmath>

#include "qv/sim/instrument_state.h"
#include "qv/sim/scope_frame.h"
#include "qv/sim/signal.h"
#include "qv/sim/wire.h"

namespace qv::sim {
namespace {

namespace sc = wire::scope;

SignalSpec Parsed(const std::string& text) {
    SignalSpec spec;
    std::string error;
    EXPECT_TRUE(ParseSignalSpec(text, &spec, &error)) << text << ": " << error;
    return spec;
}

std::vector<std::uint8_t> Bits(const char* text) {
    std::vector<std::uint8_t> bits;
    for (const char* c = text; *c; ++c) {
        if (*c != ' ') bits.push_back(*c == '1');
    }
    return bits;
}

TEST(SerialSignalSpec, UartTakesTextAndLineOptions) {
    const SignalSpec s = Parsed("uart,baud=115.2k,text=Hi there,bits=7,parity=even,stop=2,gap=3,vpp=5,offset=-1");
    EXPECT_EQ(s.wave, Waveform::Uart);
    EXPECT_EQ(s.serial.bitRateHz, 115200.0);
    EXPECT_EQ(s.serial.text, "Hi there");
    EXPECT_EQ(s.serial.dataBits, 7);
    EXPECT_EQ(s.serial.parity, UartParity::Even);
    EXPECT_EQ(s.serial.stopBits, 2);
    EXPECT_EQ(s.serial.gapBits, 3);
    EXPECT_EQ(s.vpp, 5.0);
    EXPECT_EQ(s.offsetV, -1.0);
    // 3 idle bits and 8 characters of 1 + 7 + 1 + 2 bits: one cycle.
    EXPECT_DOUBLE_EQ(s.frequencyHz, 115200.0 / (3 + 8 * 11));
    EXPECT_EQ(SignalCentre(s), 1.5);
}

TEST(SerialSignalSpec, DefaultsAreA3V3LineAndFormatRoundTrips) {
    const SignalSpec uart = Parsed("uart");
    EXPECT_EQ(uart.vpp, 3.3);
    EXPECT_EQ(uart.serial.text, "HELLO");
    EXPECT_EQ(uart.serial.bitRateHz, 9600.0);
    EXPECT_EQ(Parsed("i2c-scl").serial.bitRateHz, 100e3);
    for (const char* text : {"uart,baud=9600,text=HELLO,vpp=3.3", "uart,bits=5,parity=odd,stop=2,gap=1,noise=10m",
                             "i2c-scl,rate=400k,addr=0x3c,data=00:ff:7,read=1,gap=4", "i2c-sda,data=48"}) {
        const SignalSpec a = Parsed(text);
        const SignalSpec b = Parsed(FormatSignalSpec(a));
        EXPECT_EQ(FormatSignalSpec(b), FormatSignalSpec(a)) << text;
        EXPECT_EQ(SerialLevels(b), SerialLevels(a)) << text;
        EXPECT_EQ(b.frequencyHz, a.frequencyHz) << text;
    }
}

TEST(SerialSignalSpec, RefusesWhatALineCannotBe) {
    for (const char* text : {"uart,text=", "uart,bits=9", "uart,bits=4", "uart,parity=mark", "uart,stop=3",
                             "uart,baud=0", "uart,gap=0", "uart,gap=1.5", "uart,freq=1k", "uart,vpp=high",
                             "uart,data=41", "i2c-scl,addr=128", "i2c-sda,data=123", "i2c-sda,data=4g",
                             "i2c-sda,data=", "i2c-scl,read=2", "i2c-scl,text=HI", "i2c-scl,baud=9600",
                             "sine,text=HI", "spi"}) {
        SignalSpec spec;
        std::string error;
        EXPECT_FALSE(ParseSignalSpec(text, &spec, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SerialLevels, UartSendsStartDataLsbFirstParityAndStop) {
    struct Case {
        const char* spec;
        const char* levels;
    };
    const Case cases[] = {
        // 'H' = 0x48, 'i' = 0x69, 8N1 after two idle bits.
        {"uart,text=Hi,gap=2", "11  0 00010010 1  0 10010110 1"},
        // 7 bits, even parity (0x48 has two ones), two stop bits.
        {"uart,text=H,gap=1,bits=7,parity=even,stop=2", "1  0 0001001 0 11"},
        // Odd parity on 'C' = 0x43 (three ones): the parity bit is 0.
        {"uart,text=C,gap=1,parity=odd", "1  0 11000010 0 1"},
        // 5 bits keep the low five of 0x48.
        {"uart,text=H,gap=1,bits=5", "1  0 00010 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialLevels(Parsed(c.spec)), Bits(c.levels)) << c.spec;
}

// Reads an I2C pair the way a receiver does: START and STOP where SDA moves
// while SCL is high, a bit taken where SCL rises and kept where it falls
// (the clock pulse before a STOP carries none).
std::string ReadI2c(const std::vector<std::uint8_t>& scl, const std::vector<std::uint8_t>& sda) {
    std::string seen;
    char pending = 0;
    for (std::size_t i = 1; i < scl.size(); ++i) {
        if (scl[i - 1] && scl[i] && sda[i - 1] != sda[i]) {
            seen += sda[i] ? " P" : " S";
            pending = 0;
        }
        if (!scl[i - 1] && scl[i]) pending = sda[i] ? '1' : '0';
        if (scl[i - 1] && !scl[i] && pending) {
            seen += pending;
            pending = 0;
        }
    }
    return seen;
}

TEST(SerialLevels, I2cPairSendsStartAddressDataAcksAndStop) {
    struct Case {
        const char* options;
        const char* transaction;
    };
    const Case cases[] = {
        // Write to 0x50: address 1010000, W, ACK, then 0x48 and 0x65 each ACKed.
        {",addr=0x50,data=48:65,gap=2", " S" "1010000" "0" "0" "01001000" "0" "01100101" "0" " P"},
        // Read from 0x3c: the master leaves the last byte unacknowledged.
        {",addr=0x3c,data=ff:00,read=1,gap=2", " S" "0111100" "1" "0" "11111111" "0" "00000000" "1" " P"},
    };
    for (const auto& c : cases) {
        const auto scl = SerialLevels(Parsed(std::string("i2c-scl") + c.options));
        const auto sda = SerialLevels(Parsed(std::string("i2c-sda") + c.options));
        ASSERT_EQ(scl.size(), sda.size());
        // Four slots per bit: idle, start, 9 bits per byte, stop.
        EXPECT_EQ(scl.size(), 4u * (2 + 1 + 27 + 1)) << c.options;
        EXPECT_EQ(ReadI2c(scl, sda), c.transaction) << c.options;
        EXPECT_EQ(scl.front(), 1);  // both lines idle high
        EXPECT_EQ(sda.front(), 1);
        EXPECT_EQ(scl.back(), 1);
        EXPECT_EQ(sda.back(), 1);
    }
}

// The host's level of channel 1 with one channel on (as the frame tests read it).
int HostLevel(std::uint8_t code) { return static_cast<int>(std::trunc((code - 128) * 1.28 + 128.5)); }

TEST(SerialFrame, UartFrameCarriesTheBitsFromTheTrigger) {
    InstrumentState s = DefaultInstrumentState();
    s.scope[sc::kChannelStride + sc::kChOnOff] = 0;  // one channel
    s.signals[0] = Parsed("uart,baud=9600,text=HE,vpp=3.3");
    s.scope[sc::kChVolt] = 6;                 // 1 V/div
    s.scope[sc::kChPos] = 100;                // 0 V at level 128
    s.scope[sc::kTimeDiv] = 16;               // 1 ms/div: 10 us per point
    s.scope[sc::kBlockTriggerSource] = 0;
    s.scope[sc::kBlockTriggerSlope] = 1;      // falling: the first start bit
    s.scope[sc::kBlockTriggerLevel] = 142;    // about 1.7 V
    const auto frame = SynthesiseFrame(s, FrameRequest{1, 300}, 2);
    const auto expected = Bits("0 00010010 1  0 10100010 1  1111111111");  // 'H', 'E', the gap
    const double pointsPerBit = 1.0 / 9600.0 / 1e-5;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto at = static_cast<std::size_t>(300.0 + (static_cast<double>(k) + 0.5) * pointsPerBit);
        const int level = HostLevel(frame[at]);
        EXPECT_NEAR(level, expected[k] ? 128 + 105.6 : 128, 2.0) << "bit " << k;
    }
    EXPECT_NEAR(HostLevel(frame[290]), 233.6, 2.0);  // idle high before the trigger
}

TEST(SerialFrame, I2cChannelsStayInStep) {
    InstrumentState s = DefaultInstrumentState();
    s.signals[0] = Parsed("i2c-scl,rate=10k,data=a5");
    s.signals[1] = Parsed("i2c-sda,rate=10k,data=a5");
    for (int c = 0; c < 2; ++c) {
        s.scope[c * sc::kChannelStride + sc::kChVolt] = 6;
        s.scope[c * sc::kChannelStride + sc::kChPos] = 100;
    }
    s.scope[sc::kTimeDiv] = 15;  // 500 us/div, 5 us per point: 20 points per SCL period
    s.scope[sc::kBlockTriggerSource] = 1;
    s.scope[sc::kBlockTriggerSlope] = 1;  // SDA falling: the start
    s.scope[sc::kBlockTriggerLevel] = 142;
    const auto frame = SynthesiseFrame(s, FrameRequest{2, 100}, 7);
    std::vector<std::uint8_t> scl, sda;
    for (std::size_t i = 0; i < frame.size(); i += 2) {
        scl.push_back(static_cast<std::uint8_t>(frame[i] > 160));
        sda.push_back(static_cast<std::uint8_t>(frame[i + 1] > 160));
    }
    const std::string seen = ReadI2c(scl, sda);
    ASSERT_GE(seen.size(), 22u) << seen;
    EXPECT_EQ(seen.substr(0, 22), " S101000000101001010 P") << seen;
}

}  // namespace
}  // namespace qv::sim
