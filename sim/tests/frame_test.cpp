// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The waveform frame: geometry per transport, the not-ready answer, and
// samples that measure as the configured signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "qv/sim/scope_frame.h"
#include "request_builder.h"

namespace qv::sim {
namespace {

using test::Ask;
using test::Req;
using test::Send;

// Tests the waveform frame on two levels. The geometry tests send requests to an instrument and
// check how a frame is cut up: over USB in chunks of up to 64 bytes asked for by number from 1,
// over TCP in one reply behind a start byte. The content tests call the synthesis directly, and
// most convert the raw codes to the host's scale before they measure levels and edges. The state
// passed in decides the signals, so tests change its settings before they build the instrument or
// the frame.
std::vector<std::uint8_t> FrameReq(std::uint8_t chunk, std::uint16_t a, std::uint16_t b, std::uint8_t start = 0) {
    // Both fields go low byte first: 600 is 0x0258 and is sent as 0x58, 0x02.
    auto r = Req(0, 1, 22, {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
                            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b >> 8), 0x14});
    // Byte 0 is the chunk number over USB and the start byte over TCP; a start of zero selects the
    // chunk number.
    r[0] = start ? start : chunk;
    return r;
}

// The host's view of one channel's samples.
std::vector<int> HostSamples(const std::vector<std::uint8_t>& frame, int channels, int channel) {
    std::vector<int> out;
    // Adding 128.5 before the cut rounds levels above zero to the nearest step. With one channel,
    // code 153 gives 25 * 1.28 + 128.5 = 160.5, so 160. Results can leave 0 to 255, as code 255
    // gives 291, hence int.
    const double k = channels == 1 ? 1.28 : 1.25;
    // Two channels are interleaved, so channel 0 takes bytes 0, 2, 4 and channel 1 takes bytes 1,
    // 3, 5.
    for (std::size_t i = static_cast<std::size_t>(channel); i < frame.size(); i += static_cast<std::size_t>(channels)) {
        out.push_back(static_cast<int>(std::trunc((frame[i] - 128) * k + 128.5)));
    }
    return out;
}

// Rising crossings of `level` (with a little hysteresis).
std::vector<std::size_t> RisingCrossings(const std::vector<int>& s, int level) {
    std::vector<std::size_t> at;
    // Reads the first sample, so the input must not be empty. A trace that starts high has to fall
    // before a crossing counts.
    bool high = s[0] > level;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // At level 128 a rise counts from 133, and the next one only after a sample of 123 or
        // less, so jitter around the level is not counted twice.
        if (!high && s[i] > level + 4) {
            high = true;
            at.push_back(i);
        } else if (high && s[i] < level - 4) {
            high = false;
        }
    }
    return at;
}

TEST(FrameGeometry, UsbChunksFollowTheRequest) {
    struct Case {
        std::uint16_t a, b;
        std::size_t chunks, lastSize;
    };
    // The two fields add up to the frame size. 1200 bytes are 18 full chunks and 48 bytes; 2400
    // are 37 full chunks and 32 bytes.
    const Case cases[] = {{600, 600, 19, 48}, {600, 1800, 38, 32}, {0, 1200, 19, 48}};
    for (const auto& c : cases) {
        Instrument m;
        std::vector<std::uint8_t> frame;
        for (std::size_t i = 1; i <= c.chunks; ++i) {
            auto reply = Ask(m, FrameReq(static_cast<std::uint8_t>(i), c.a, c.b));
            ASSERT_EQ(reply.size(), i == c.chunks ? c.lastSize : 64u) << i;
            frame.insert(frame.end(), reply.begin(), reply.end());
        }
        EXPECT_EQ(frame.size(), static_cast<std::size_t>(c.a + c.b));
        // One frame per read: the chunks came from a single acquisition.
        EXPECT_EQ(m.state().counters.frames, 1u);
        // The frame is used up, so one chunk more gets no answer.
        EXPECT_TRUE(Send(m, FrameReq(static_cast<std::uint8_t>(c.chunks + 1), c.a, c.b)).ignored);
    }
}

// With the trigger outside the frame the host's two 16-bit fields wrap
// (A = trunc(N h), B = N - A): the frame is still served, the trigger
// crossing at the nearer edge.
TEST(FrameGeometry, UsbFieldsWrapWhenTheTriggerLiesOutsideTheFrame) {
    struct Case {
        int channels;
        double h;
        std::size_t triggerPoint;
    };
    const Case cases[] = {{1, 1.5, 1199}, {2, 1.25, 1199}, {1, -0.5, 0}, {2, -0.1, 0}, {1, 1.0, 1199}};
    for (const auto& c : cases) {
        InstrumentState s = DefaultInstrumentState();
        if (c.channels == 1) s.scope[6] = 0;  // channel 2 off
        Instrument m(s);
        const int n = c.channels * 1200;
        const auto a = static_cast<std::int16_t>(std::trunc(n * c.h));
        // For one channel and h = 1.5, a is 1800 and b is -600, which wraps to 64936. The 16-bit
        // sum of the two is still 1200, so the frame size survives the wrap.
        const auto b = static_cast<std::uint16_t>(n - a);
        std::vector<std::uint8_t> frame;
        // Rounds up so that the partial last chunk is counted: (1200 + 63) / 64 is 19.
        const std::size_t chunks = static_cast<std::size_t>(n + 63) / 64;
        for (std::size_t i = 1; i <= chunks; ++i) {
            const auto reply = Ask(m, FrameReq(static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(a), b));
            ASSERT_FALSE(reply.empty()) << "h " << c.h << ", chunk " << i;
            frame.insert(frame.end(), reply.begin(), reply.end());
        }
        // The first frame of a new instrument must equal the one synthesised directly from the
        // same state with a last argument of 0.
        EXPECT_EQ(frame, SynthesiseFrame(s, FrameRequest{c.channels, c.triggerPoint}, 0)) << "h " << c.h;
    }
}

TEST(FrameGeometry, TcpFrameIsHeaderAndSamples) {
    Instrument m;
    auto one = Ask(m, FrameReq(0, 2136, 1200, 0x55), Transport::Tcp);
    // Over TCP the size follows the second field alone: 1200 samples and the start byte, although
    // the fields add up to 3336. A second field of 1000 is refused below.
    ASSERT_EQ(one.size(), 1201u);
    EXPECT_EQ(one[0], 0x55);
    auto two = Ask(m, FrameReq(0, 5020, 2400, 0x55), Transport::Tcp);
    EXPECT_EQ(two.size(), 2401u);
    EXPECT_TRUE(Send(m, FrameReq(0, 100, 1000, 0x55), Transport::Tcp).ignored);
}

TEST(FrameGeometry, BadRequestsGetNoFrame) {
    Instrument m;
    EXPECT_TRUE(Send(m, FrameReq(1, 600, 601)).ignored);   // not 1200 or 2400
    EXPECT_TRUE(Send(m, FrameReq(0, 600, 600)).ignored);   // chunk 0
    EXPECT_TRUE(Send(m, FrameReq(2, 600, 600)).ignored);   // chunk 2 before chunk 1
    auto set = FrameReq(1, 600, 600);
    // Byte 3 tells a query from a set request; with 0 the same bytes no longer ask for a frame.
    set[3] = 0;
    EXPECT_TRUE(Send(m, set).ignored);
}

TEST(FrameGeometry, NotReadyAnswersComeFirst) {
    InstrumentState s = DefaultInstrumentState();
    s.notReadyFrames = 2;
    Instrument m(s);
    for (int i = 0; i < 2; ++i) {
        auto r = Ask(m, FrameReq(1, 600, 600));
        ASSERT_EQ(r.size(), 64u);
        EXPECT_TRUE(std::equal(wire::scope::kNotReady.begin(), wire::scope::kNotReady.end(), r.begin()));
    }
    // A not-ready answer does not use up the chunk, so the host repeats chunk 1 until samples
    // come.
    auto r = Ask(m, FrameReq(1, 600, 600));
    EXPECT_FALSE(std::equal(wire::scope::kNotReady.begin(), wire::scope::kNotReady.end(), r.begin()));
}

TEST(FrameContent, SquareMeasuresItsFrequencyAndAmplitude) {
    InstrumentState s = DefaultInstrumentState();  // ch1: 1 MHz square, 2 Vpp, 1 us/div, 500 mV/div
    const auto frame = SynthesiseFrame(s, FrameRequest{2, 600}, 0);
    const auto ch1 = HostSamples(frame, 2, 0);
    const auto [lo, hi] = std::minmax_element(ch1.begin(), ch1.end());
    // 2 V at 500 mV/div is four divisions: 128 steps around the zero at 128.
    EXPECT_NEAR(*hi - *lo, 128, 2);
    EXPECT_NEAR((*hi + *lo) / 2.0, 128.0, 1.5);
    const auto rises = RisingCrossings(ch1, 128);
    // 1200 points at 100 per period hold about 12 rises; the bound also keeps the indexing below
    // in range.
    ASSERT_GE(rises.size(), 10u);
    // 10 ns per point: a period of 100 points.
    EXPECT_EQ(rises[2] - rises[1], 100u);
    // The trigger (rising through 0 V) sits at point 600.
    EXPECT_LT(ch1[599], 128);
    EXPECT_GT(ch1[600], 128);
}

TEST(FrameContent, TriggerLevelAndSlopeOnASine) {
    InstrumentState s = DefaultInstrumentState();
    s.scope[6] = 0;  // channel 2 off: one channel
    s.signals[0] = SignalSpec{Waveform::Sine, 100e3, 2.0, 0.0, 0.0, 0.5, {}};
    s.scope[18] = 1;           // falling
    s.scope[20] = 120;         // level 153: 25 steps above zero = 0.39 V
    for (std::size_t point : {300u, 600u, 900u}) {
        const auto frame = SynthesiseFrame(s, FrameRequest{1, point}, 5);
        const auto ch = HostSamples(frame, 1, 0);
        const int level = static_cast<int>(TriggerLevel(120));
        EXPECT_GE(ch[point - 1], level - 2) << point;
        EXPECT_LE(ch[point + 1], level + 2) << point;
        EXPECT_GT(ch[point - 5], ch[point + 5]) << point;  // falling there
    }
}

TEST(FrameContent, FollowsVoltsPerDivisionAndPosition) {
    InstrumentState s = DefaultInstrumentState();
    s.signals[0] = SignalSpec{Waveform::Dc, 0, 0, 1.0, 0.0, 0.5, {}};
    s.scope[6] = 0;
    struct Case {
        std::uint8_t volt, pos;
        int expected;  // host level of +1 V
    };
    const Case cases[] = {{6, 100, 160}, {5, 100, 192}, {7, 100, 144}, {6, 50, 96}};
    for (const auto& c : cases) {
        s.scope[4] = c.volt;
        s.scope[5] = c.pos;
        const auto ch = HostSamples(SynthesiseFrame(s, FrameRequest{1, 600}, 0), 1, 0);
        EXPECT_NEAR(ch[10], c.expected, 1) << int(c.volt) << "/" << int(c.pos);
    }
    // Ground coupling shows the zero level whatever the input.
    s.scope[1] = 2;
    s.scope[4] = 6;
    s.scope[5] = 100;
    EXPECT_NEAR(HostSamples(SynthesiseFrame(s, FrameRequest{1, 600}, 0), 1, 0)[10], 128, 1);
}

TEST(FrameContent, DeterministicNoiseBySeed) {
    InstrumentState s = DefaultInstrumentState();
    // The noise is on the second channel, so the frames must hold both channels for the seed to
    // show.
    s.signals[1].noiseRmsV = 0.05;
    const auto a = SynthesiseFrame(s, FrameRequest{2, 600}, 3);
    EXPECT_EQ(a, SynthesiseFrame(s, FrameRequest{2, 600}, 3));
    s.seed = 2;
    EXPECT_NE(a, SynthesiseFrame(s, FrameRequest{2, 600}, 3));
}

TEST(FrameContent, ClipsAtTheCodeRange) {
    InstrumentState s = DefaultInstrumentState();
    s.signals[0] = SignalSpec{Waveform::Square, 1e6, 100.0, 0.0, 0.0, 0.5, {}};
    const auto frame = SynthesiseFrame(s, FrameRequest{1, 600}, 0);
    EXPECT_EQ(*std::max_element(frame.begin(), frame.end()), 255);
    EXPECT_EQ(*std::min_element(frame.begin(), frame.end()), 0);
}

}  // namespace
}  // namespace qv::sim
