// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reading a frame over the fake USB bus and the loopback TCP peer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "qv/platform/clock.h"
#include "qv/platform/fake_clock.h"
#include "scope/frame_read.h"
#include "scope_test_support.h"
#include "transfer_printing.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using test::Bytes;
using test::UsbInstrumentSetup;

// The values wrap modulo 256, and because 7 is odd, 256 neighbouring bytes are all different. Data
// displaced by one 64-byte chunk is off by 448 mod 256 = 192, so a lost or repeated chunk shows in
// the comparison.
Bytes Ramp(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
}

std::int16_t OneChannel(std::uint8_t byte) { return static_cast<std::int16_t>((byte - 128) * 1.28 + 128.5); }
std::int16_t TwoChannels(std::uint8_t byte) { return static_cast<std::int16_t>((byte - 128) * 1.25 + 128.5); }

// The fields are set directly in the device table, not through the exports, so no command reaches
// the instrument and the chunk counts in the tests belong to the frame read alone.
void Configure(std::uint16_t dev, bool ch1, bool ch2, float h, std::uint8_t timeDiv) {
    ScopeSettings& s = DeviceAt(dev).scope;
    s.chOnOff[0] = ch1 ? 1 : 0;
    s.chOnOff[1] = ch2 ? 1 : 0;
    s.triggerHPos = h;
    s.timeDiv = timeDiv;
}

TEST(ReadScopeFrame, NoChannelEnabledReadsNothing) {
    UsbInstrumentSetup usb(0);
    Configure(0, false, false, 0.5f, 3);
    std::vector<std::int16_t> a(1200, -9), b(1200, -9);
    // With nothing to read the call still succeeds; it sends no request and leaves both arrays at
    // their -9 fill.
    EXPECT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), b.data()), Status::Ok);
    EXPECT_TRUE(usb.instrument().WrittenChunks().empty());
    EXPECT_EQ(a[0], -9);
    EXPECT_EQ(b[1199], -9);
}

TEST(ReadScopeFrame, UsbOneChannelAsksNineteenNumberedChunks) {
    UsbInstrumentSetup usb(0);
    test::UsbFrameServer server;
    *server.frame = Ramp(1200);
    (*server.frame)[0] = 0;
    (*server.frame)[1] = 255;
    server.Attach(usb.instrument());
    // The expected values are plain scaled bytes, so the time base must be one that is not
    // balanced.
    Configure(0, true, false, 0.5f, 7);  // no balancing from 1 us/div on
    std::vector<std::int16_t> a(1200), b(1200, -9);
    ASSERT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), b.data()), Status::Ok);

    const auto written = usb.instrument().WrittenChunks();
    // 1200 bytes are 18 chunks of 64 and a last one of 48, each asked for by its own request.
    ASSERT_EQ(written.size(), 19u);
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Only the first byte changes between requests: the chunk number, counted from 1. The
        // window 600, 600 is repeated in each of them.
        EXPECT_EQ(written[i], (Bytes{static_cast<std::uint8_t>(i + 1), 0x0A, 0, 1, 0x16, 0x58, 0x02, 0x58, 0x02, 0x14}));
    }
    const auto lengths = usb.instrument().ReadLengths();
    EXPECT_EQ(lengths.front(), 64u);
    EXPECT_EQ(lengths.back(), 48u);
    EXPECT_EQ(a[0], -35);
    EXPECT_EQ(a[1], 291);
    for (int i = 2; i < 1200; ++i) ASSERT_EQ(a[i], OneChannel((*server.frame)[i])) << i;
    // The second channel is off, so its array keeps the fill although a valid pointer was passed.
    EXPECT_EQ(b[0], -9);
}

TEST(ReadScopeFrame, UsbTwoChannelsInterleaveThirtyEightChunks) {
    UsbInstrumentSetup usb(0);
    test::UsbFrameServer server;
    *server.frame = Ramp(2400);
    (*server.frame)[0] = 0;
    (*server.frame)[1] = 255;
    server.Attach(usb.instrument());
    Configure(0, true, true, 0.25f, 0);
    std::vector<std::int16_t> a(1200), b(1200);
    ASSERT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), b.data()), Status::Ok);
    const auto written = usb.instrument().WrittenChunks();
    // 2400 bytes are 37 chunks of 64 and a last one of 32.
    ASSERT_EQ(written.size(), 38u);
    // The unequal halves show the order of the two fields: 600 is 0x0258 and 1800 is 0x0708, each
    // low byte first.
    EXPECT_EQ(Bytes(written[0].begin() + 5, written[0].begin() + 9), (Bytes{0x58, 0x02, 0x08, 0x07}));  // 600, 1800
    EXPECT_EQ(written[37][0], 38);
    EXPECT_EQ(usb.instrument().ReadLengths().back(), 32u);
    EXPECT_EQ(a[0], -31);
    EXPECT_EQ(b[0], 287);
    for (int i = 1; i < 1200; ++i) {
        // Even frame bytes belong to channel 1 and odd ones to channel 2. No balancing is expected
        // here, although time base 0 would have it with one channel.
        ASSERT_EQ(a[i], TwoChannels((*server.frame)[2 * i])) << i;
        ASSERT_EQ(b[i], TwoChannels((*server.frame)[2 * i + 1])) << i;
    }
}

Bytes NotReady() {
    Bytes chunk = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
    // The chunk is padded to the full 64 bytes so that it is recognised by its pattern and not
    // rejected as a short reply.
    chunk.resize(64, 0);
    return chunk;
}

TEST(ReadScopeFrame, NotReadyThreeTimesThenAFrame) {
    UsbInstrumentSetup usb(0);
    platform::FakeClock clock;
    test::DebugLines lines;
    test::UsbFrameServer server;
    *server.frame = Bytes(1200, 128);
    // The count is held through a shared pointer, so the lambda can lower it without being mutable
    // and copies of the lambda see the same number.
    auto busy = std::make_shared<int>(3);
    server.firstChunk = [busy](Bytes& chunk) {
        if (*busy > 0) {
            --*busy;
            chunk = NotReady();
        }
    };
    server.Attach(usb.instrument());
    Configure(0, true, false, 0.5f, 3);
    std::vector<std::int16_t> a(1200);
    ASSERT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), nullptr), Status::Ok);
    EXPECT_EQ(lines.Count("NotReady!\n"), 3);
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{100, 100, 100}));
    // A refused attempt costs one request only, because the read stops at the first chunk: 3 + 19
    // = 22 requests.
    EXPECT_EQ(usb.instrument().WrittenChunks().size(), 3u + 19u);
    EXPECT_EQ(usb.instrument().WrittenChunks()[3][0], 1);  // started again with chunk 1
    EXPECT_EQ(a[600], 128);
}

TEST(ReadScopeFrame, NotReadyForMoreThanTwoSecondsFails) {
    UsbInstrumentSetup usb(0);
    platform::FakeClock clock;
    test::DebugLines lines;
    test::UsbFrameServer server;
    *server.frame = Bytes(1200, 128);
    // The instrument never becomes ready, so only the time limit can end the read.
    server.firstChunk = [](Bytes& chunk) { chunk = NotReady(); };
    server.Attach(usb.instrument());
    Configure(0, true, false, 0.5f, 3);
    std::vector<std::int16_t> a(1200);
    EXPECT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), nullptr), Status::Timeout);
    // At 2000 ms the read still waits once more; the next not-ready chunk finds 2100 ms.
    EXPECT_EQ(clock.Sleeps().size(), 21u);
    // The 22nd not-ready chunk, which finds the limit passed, ends the read without another line
    // or sleep.
    EXPECT_EQ(lines.Count("NotReady!\n"), 21);
}

TEST(ReadScopeFrame, ShortChunksFailWithoutWritingPastTheBuffers) {
    struct Case { std::size_t chunk; std::size_t bytes; };
    // The rows cover the first chunk cut to 10 bytes, a middle one lacking a single byte, and the
    // last one failing with no data at all.
    for (const Case c : {Case{0, 10}, Case{5, 63}, Case{18, 0}}) {
        UsbInstrumentSetup usb(0);
        test::DebugLines lines;
        auto served = std::make_shared<std::size_t>(0);
        usb.instrument().SetResponder([served, c](platform::FakeInstrument& self, const Bytes& request) {
            // request[0] is the chunk number from 1, so 19 is the last and shorter chunk, while
            // served and c.chunk count from 0.
            Bytes reply(request[0] == 19 ? 48 : 64, 128);
            if (*served == c.chunk) reply.resize(c.bytes);
            ++*served;
            // A reply of no bytes is played as a failed transfer, which is why the expected status
            // differs from that of a short reply.
            if (reply.empty()) {
                self.QueueReadFailure();
            } else {
                self.QueueReply(reply);
            }
        });
        Configure(0, true, false, 0.5f, 3);
        std::vector<std::int16_t> a(1200);
        EXPECT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), nullptr),
                  c.bytes == 0 ? Status::TransferFailed : Status::ShortReply)
            << c.chunk;
        const std::size_t asked = c.chunk == 18 ? 48 : 64;
        EXPECT_EQ(lines.Count("Need " + std::to_string(asked) + ",  actually " + std::to_string(c.bytes) + "\n"), 1)
            << c.chunk;
        // Nothing more is asked for after the failing chunk: failing at index 5 leaves 6 requests.
        EXPECT_EQ(usb.instrument().WrittenChunks().size(), c.chunk + 1);
    }
}

TEST(ReadScopeFrame, UsbInstrumentTooSlowForTheFrameDeadlineFails) {
    UsbInstrumentSetup usb(0);
    platform::FakeClock clock;
    // Each chunk comes well within the transfer limit, but 19 of them take 5.7 s.
    usb.instrument().SetResponder([&clock](platform::FakeInstrument& self, const Bytes& request) {
        // Time passes only here, inside the reply, so the clock reads 300 ms times the number of
        // chunks served.
        clock.Advance(300);
        self.QueueReply(Bytes(request[0] == 19 ? 48 : 64, 128));
    });
    Configure(0, true, false, 0.5f, 3);
    std::vector<std::int16_t> a(1200);
    EXPECT_EQ(ReadScopeFrame(DeviceAt(0), a.data(), nullptr), Status::Timeout);
    // 14 chunks take the 4200 ms of a one-channel frame; the 15th is not asked for.
    EXPECT_EQ(FrameReadLimitMs(1200), 4200u);
    // After 13 chunks 3900 ms have passed, still below the limit, so the 14th request goes out.
    EXPECT_EQ(usb.instrument().WrittenChunks().size(), 14u);
}

class TcpFrame : public ::testing::Test {
protected:
    // The peer member already exists when this runs, so its port is known. The address has to be
    // stored before the connect call uses it. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_EQ(dsoQVConnectType(dev, 1, 1), 1);
        ASSERT_EQ(dsoQVSetNetinfo(dev, test::LoopbackPeer::kAddress, peer.port()), 1);
        ASSERT_EQ(dsoQVDeviceConnect(dev), 1);
    }
    static constexpr std::uint16_t dev = 6;
    test::SlotReset reset;
    test::LoopbackPeer peer;
    // The responder gets this same pointer, so a test fills the bytes in place and does not
    // replace the pointer.
    std::shared_ptr<Bytes> frame = std::make_shared<Bytes>();
};

TEST_F(TcpFrame, OneChannelSkipsTheHeaderByte) {
    *frame = Ramp(1200);
    (*frame)[0] = 255;
    peer.SetResponder(test::TcpFrameResponder(frame));
    Configure(dev, true, false, 0.5f, 8);
    std::vector<std::int16_t> a(1200);
    // The counters are not reset between tests, so only their change across the read is checked.
    const TcpFrameStatistics before = TcpFrameStats();
    ASSERT_EQ(ReadScopeFrame(DeviceAt(dev), a.data(), nullptr), Status::Ok);
    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A = 3072 x 0.5 + 1200 x 0.5 = 2136, B = 1200.
    EXPECT_EQ(requests[0], (Bytes{0x55, 0x0A, 0, 1, 0x16, 0x58, 0x08, 0xB0, 0x04, 0x14}));
    EXPECT_EQ(a[0], 291);
    for (int i = 1; i < 1200; ++i) ASSERT_EQ(a[i], OneChannel((*frame)[i])) << i;
    EXPECT_EQ(TcpFrameStats().reads, before.reads + 1);
    EXPECT_EQ(TcpFrameStats().failures, before.failures);
}

TEST_F(TcpFrame, TwoChannelsAskForAnEvenStart) {
    *frame = Ramp(2400);
    peer.SetResponder(test::TcpFrameResponder(frame));
    Configure(dev, true, true, 0.3f, 8);
    std::vector<std::int16_t> a(1200), b(1200);
    ASSERT_EQ(ReadScopeFrame(DeviceAt(dev), a.data(), b.data()), Status::Ok);
    const Bytes request = peer.Requests().at(0);
    EXPECT_EQ(test::RequestA(request), 5020);
    EXPECT_EQ(test::RequestB(request), 2400);
    // The last sample of channel 2 is byte 2 x 1199 + 1 = 2399, so it is right only if the whole
    // frame arrived.
    EXPECT_EQ(b[1199], TwoChannels((*frame)[2399]));
}

TEST_F(TcpFrame, AShortFrameFailsAndIsCounted) {
    test::DebugLines lines;
    peer.QueueReplyAndClose(Bytes(700, 128));
    Configure(dev, true, false, 0.5f, 8);
    std::vector<std::int16_t> a(1200);
    const TcpFrameStatistics before = TcpFrameStats();
    // The peer closes after 700 of 1200 bytes, and the result names the lost connection, not a
    // timeout.
    EXPECT_EQ(ReadScopeFrame(DeviceAt(dev), a.data(), nullptr), Status::Disconnected);
    EXPECT_EQ(TcpFrameStats().failures, before.failures + 1);
    bool reported = false;
    // rfind with position 0 tests for a prefix, so whatever follows "Error" on the line is left
    // open.
    for (const std::string& l : lines.Lines()) reported = reported || l.rfind("Read  1200,  actually 700  Error", 0) == 0;
    EXPECT_TRUE(reported);
}

// The tick source below is a lambda without captures, so its counter has to live outside the test;
// being atomic, it can be advanced from more than one thread.
std::atomic<std::uint32_t> g_ticks{0};

TEST_F(TcpFrame, ATricklingInstrumentIsGivenUpAtTheFrameDeadline) {
    test::DebugLines lines;
    *frame = Bytes(1200, 128);
    peer.SetResponder(test::TcpFrameResponder(frame));
    peer.SetTrickle(2);
    Configure(dev, true, false, 0.5f, 8);
    std::vector<std::int16_t> a(1200);
    const TcpFrameStatistics before = TcpFrameStats();
    // Every look at the clock finds 50 ms passed, far more than the peer's pace.
    g_ticks = 100000;
    platform::OverrideTickSource([] { return g_ticks += 50; });
    const std::uint32_t start = g_ticks;
    const Status result = ReadScopeFrame(DeviceAt(dev), a.data(), nullptr);
    const std::uint32_t took = g_ticks - start;
    // The real clock is restored before any check, so a failing expectation cannot leave the fake
    // ticks to later tests.
    platform::OverrideTickSource(nullptr);
    EXPECT_EQ(result, Status::Timeout);
    EXPECT_EQ(TcpFrameStats().failures, before.failures + 1);
    EXPECT_GE(took, FrameReadLimitMs(1200));
    // At 50 ms for each look at the clock, the margin of 500 allows fewer than ten looks beyond
    // the deadline.
    EXPECT_LT(took, FrameReadLimitMs(1200) + 500);
    bool reported = false;
    // The number of bytes received depends on the peer's pace, so the match stops before it.
    for (const std::string& l : lines.Lines()) reported = reported || l.rfind("Read  1200,  actually ", 0) == 0;
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace qv::hard
