// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The TCP link against a loopback peer started by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/routing.h"
#include "debug_lines.h"
#include "loopback_peer.h"
#include "transfer_printing.h"
#include "qv/platform/debug_output.h"
#include "qv/platform/fake_clock.h"
#include "silent_listener.h"
#include "transport/tcp_link.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using platform::FakeClock;
using test::DebugLines;
using test::LoopbackPeer;
using test::SilentListener;
using test::SlotReset;
using Clock = std::chrono::steady_clock;

// Drives the TCP link over real loopback sockets, through the exports, the routing calls and the
// link's own methods. The usual order is to reset the slots, switch slot 2 to TCP with an address,
// connect, and only then move bytes. Two clocks are in play: FakeClock steers send pacing and the
// judgement of how long the peer has been silent, while steady_clock measures how long socket
// calls really block. Connected and Broken are separate flags: a broken link still tries its
// traffic, and the next connect replaces its socket.
constexpr std::uint16_t kDev = 2;

// Slot kDev switched to TCP and pointed at `peer`.
void UseTcp(const LoopbackPeer& peer, std::uint32_t address = LoopbackPeer::kAddress) {
    // Sets the type and the address but does not connect, so a test can install a FakeClock or
    // check the unconnected state first.
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kDev, address, peer.port()), 1);
}

// Measures real time, which a FakeClock does not affect. The result is cut to whole milliseconds,
// one reason the lower bounds below leave some slack, such as 380 for a wait of 400.
long MsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST(TcpLink, ConnectWithoutAddressCreatesTheSocketButFails) {
    SlotReset reset;
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 0);
    const TcpLink& link = DeviceAt(kDev).link;
    // The socket is created before the missing address stops the connect, so a failed connect can
    // still leave the link holding a socket.
    EXPECT_TRUE(link.Has(TcpLink::WinsockStarted | TcpLink::SocketOpen));
    EXPECT_FALSE(link.Has(TcpLink::Connected));
    EXPECT_NE(link.socket(), platform::kInvalidSocket);
    // The receive time-out is already in place at this stage, before any connection exists.
    EXPECT_EQ(link.receiveTimeoutMs(), 400);
}

TEST(TcpLink, SuccessLineGivesTheOctetsMostSignificantFirst) {
    SlotReset reset;
    DebugLines debug;
    // The four octets all differ, so a reversed order would give 3,2,1,127 and miss the expected
    // line.
    const std::uint32_t address = 0x7F010203;  // 127.1.2.3, still loopback
    LoopbackPeer peer(address);
    UseTcp(peer, address);
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 1);
    EXPECT_TRUE(debug.Contains("Connected:127,1,2,3:" + std::to_string(peer.port()) + "  success\n"));
    EXPECT_TRUE(DeviceAt(kDev).link.Has(TcpLink::Connected));
    // Accepting happens on the peer's side and may lag behind the connect; waiting here keeps the
    // count below from being read too early.
    ASSERT_TRUE(peer.WaitForAccepted(1));
    // A second connect on a connected link does nothing.
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 1);
    EXPECT_EQ(peer.Accepted(), 1);
}

TEST(TcpLink, RefusedConnectionFailsWithItsErrorAndKeepsTheSocket) {
    SlotReset reset;
    DebugLines debug;
    std::uint16_t port;
    {
        LoopbackPeer closed;  // a port nobody listens on any more
        port = closed.port();
    }
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kDev, LoopbackPeer::kAddress, port), 1);
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 0);
    // Stops before the error number, which depends on the platform.
    const std::string prefix = "Connected:127,0,0,1:" + std::to_string(port) + "  Failed!! with other error ";
    bool seen = false;
    for (const auto& line : debug.Lines()) {
        seen = seen || line.rfind(prefix, 0) == 0;
    }
    EXPECT_TRUE(seen);
    // The socket stays open after a refusal while Connected stays clear, so a caller must not read
    // an open socket as a working link.
    EXPECT_TRUE(DeviceAt(kDev).link.Has(TcpLink::SocketOpen));
    EXPECT_FALSE(DeviceAt(kDev).link.Has(TcpLink::Connected));
}

TEST(TcpLink, AfterARefusedConnectTheFirstAttemptOnAListeningPeerSucceeds) {
    SlotReset reset;
    std::uint16_t port;
    {
        LoopbackPeer gone;
        port = gone.port();
    }
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kDev, LoopbackPeer::kAddress, port), 1);
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 0);
    // Listens on the very port that was just refused, so the slot needs no new address.
    LoopbackPeer back(LoopbackPeer::kAddress, port);
    // A single call must succeed although the earlier refusal left its socket behind; nothing of
    // that failure may spoil this attempt.
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 1);
    EXPECT_TRUE(back.WaitForAccepted(1));
    std::uint8_t request[64] = {0, 10, 3, 1, 12};
    EXPECT_EQ(SendRequest(DeviceAt(kDev), request, 10), Moved(10));
    // A request that arrives proves the connection is real, since a connect that is merely pending
    // also returns 1.
    EXPECT_TRUE(back.WaitForRequests(1));
}

// A peer whose accept queue is full drops the SYN: the handshake is still under
// way when the connect's second is over.
TEST(TcpLink, UnfinishedHandshakeCountsAsConnectedButItsTrafficFailsAtOnce) {
    SlotReset reset;
    SilentListener listener;
    ASSERT_TRUE(listener.FillBacklog());
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kDev, LoopbackPeer::kAddress, listener.port()), 1);
    auto start = Clock::now();
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 1);
    // The connect waits one second for the handshake; 950 allows for timer rounding.
    EXPECT_GE(MsSince(start), 950);
    TcpLink& link = DeviceAt(kDev).link;
    EXPECT_TRUE(link.Has(TcpLink::Connected));

    std::uint8_t request[64] = {0, 10, 3, 1, 12};
    start = Clock::now();
    EXPECT_EQ(SendRequest(DeviceAt(kDev), request, 10), Refused(Status::NotConnected));
    EXPECT_LT(MsSince(start), 1000);  // not the minutes of the kernel's SYN retries
    // A link that has never received anything has no good moment to count silence from, so the
    // first failed send marks it broken without the 2000 ms of grace given to a link that has.
    EXPECT_TRUE(link.Has(TcpLink::Broken));  // nothing was ever received
    std::uint8_t buffer[64];
    // Restarted so that the limit below covers the exchange and the receive together.
    start = Clock::now();
    EXPECT_EQ(link.Exchange(request, 10, 64, buffer, 0, TcpLink::kNoLimit), Refused(Status::NotConnected));
    EXPECT_FALSE(link.Receive(buffer, 64).ok());
    EXPECT_LT(MsSince(start), 1000);
}

TEST(TcpLink, SendToAPeerThatNeverReadsEndsWithinTheSendTimeout) {
    SlotReset reset;
    SilentListener listener;  // the link's connection is the one it queues
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kDev, LoopbackPeer::kAddress, listener.port()), 1);
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    // Far more than the socket buffers of both ends hold.
    std::vector<std::uint8_t> bulk(64u << 20, 0);
    TcpLink& link = DeviceAt(kDev).link;
    // Without a send time-out this would block for as long as the peer lives.
    const auto start = Clock::now();
    const Transfer sent = link.Send(bulk.data(), static_cast<std::uint32_t>(bulk.size()));
    // A partial send counts as ok, so a caller that needs the whole block sent must compare the
    // byte count with what it asked for.
    EXPECT_TRUE(sent.ok());  // a part went out
    EXPECT_GT(sent.bytes, 0u);
    EXPECT_LT(sent.bytes, bulk.size());
    // The lower bound shows that the send really waited for room and did not give up as soon as
    // the buffers were full.
    EXPECT_GE(MsSince(start), static_cast<long>(TcpLink::kSendTimeoutMs) - 50);
}

TEST(TcpLink, ConnectThatFailsOutrightIsNotTakenForEstablished) {
    SlotReset reset;
    DebugLines debug;
    ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kDev, 0xFFFFFFFF, 80), 1);  // broadcast: no TCP route at all
    // An immediate error must be told apart from a handshake still under way, which does count as
    // connected.
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 0);
    bool seen = false;
    for (const auto& line : debug.Lines()) {
        seen = seen || line.rfind("Connected:255,255,255,255:80  Failed!! with other error ", 0) == 0;
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(DeviceAt(kDev).link.Has(TcpLink::Connected));
}

TEST(TcpLink, RequestGoesOutWithStartByteAndReplyComesBack) {
    SlotReset reset;
    LoopbackPeer peer;
    ASSERT_TRUE(test::ConnectSlotToPeer(kDev, peer));
    peer.QueueReply({0xAA, 0xBB, 3, 12, 0x34, 0x12});
    std::uint8_t request[64] = {0x00, 10, 3, 1, 12};
    EXPECT_EQ(SendRequest(DeviceAt(kDev), request, 10), Moved(10));
    // The start byte is written into the caller's own buffer, so the request must be writable and
    // its byte 0 is lost.
    EXPECT_EQ(request[0], 0x55);
    std::uint8_t reply[64] = {};
    // The read asks for 64 bytes and returns with the 6 that arrived; it does not wait for the
    // buffer to fill.
    EXPECT_EQ(ReadReply(DeviceAt(kDev), reply, 64), Moved(6));
    EXPECT_EQ(reply[4], 0x34);
    ASSERT_TRUE(peer.WaitForRequests(1));
    // The last five bytes are the zeros of the initialised array: the given length is sent, not
    // just the bytes that were filled in.
    EXPECT_EQ(peer.Requests()[0], (std::vector<std::uint8_t>{0x55, 10, 3, 1, 12, 0, 0, 0, 0, 0}));
}

TEST(TcpLink, WithoutConnectionNothingIsSentAndByteZeroIsKept) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);  // address set, never connected
    // A byte 0 that is neither 0 nor the start byte 0x55 shows whether a refused send touched the
    // buffer.
    std::uint8_t request[64] = {0x07, 10, 3, 1, 12};
    EXPECT_EQ(SendRequest(DeviceAt(kDev), request, 10), Refused(Status::NotConnected));
    EXPECT_EQ(request[0], 0x07);
    std::uint8_t buffer[64];
    TcpLink& link = DeviceAt(kDev).link;
    EXPECT_EQ(link.Receive(buffer, 64), Refused(Status::NotConnected));
    EXPECT_EQ(link.Exchange(request, 10, 5, buffer, 0, TcpLink::kNoLimit), Refused(Status::NotConnected));
    EXPECT_EQ(request[0], 0x07);
    // Without a connection Drain gives 0, which differs from the -1 of a connected link that has
    // nothing waiting.
    EXPECT_EQ(link.Drain(), 0);
    // Still exactly AddressSet: the refused calls have not created a socket or marked the link
    // broken.
    EXPECT_EQ(link.state(), TcpLink::AddressSet);
}

TEST(TcpLink, SendsArePacedSixteenMillisecondsApart) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);
    FakeClock clock;
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    TcpLink& link = DeviceAt(kDev).link;
    std::uint8_t request[64] = {0, 10};
    EXPECT_EQ(link.Send(request, 10), Moved(10));  // long after start: no wait
    EXPECT_TRUE(clock.Sleeps().empty());
    clock.Advance(5);
    EXPECT_EQ(link.Send(request, 10), Moved(10));
    // 5 ms have passed since the last send, so 16 - 5 = 11 ms remain to be slept.
    EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>{11});
    // The stamp matches the clock after the paced send, so the next gap counts from here and an
    // advance of exactly 16 needs no sleep.
    EXPECT_EQ(link.lastIoTick(), clock.Now());
    clock.ClearSleeps();
    clock.Advance(16);
    EXPECT_EQ(link.Send(request, 10), Moved(10));
    EXPECT_TRUE(clock.Sleeps().empty());
    // A clock that went backwards is not waited for.
    clock.Set(clock.Now() - 100);
    EXPECT_EQ(link.Send(request, 10), Moved(10));
    EXPECT_TRUE(clock.Sleeps().empty());
    // The four sends above must also arrive as four requests, so pacing neither drops nor merges
    // any of them.
    EXPECT_TRUE(peer.WaitForRequests(4));
}

TEST(TcpLink, SilentPeerTimesOutEachReceiveAndBreaksAfter1300ms) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);
    FakeClock clock;
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    TcpLink& link = DeviceAt(kDev).link;
    std::uint8_t buffer[64];
    ASSERT_TRUE(peer.WaitForAccepted(1));
    ASSERT_TRUE(peer.SendUnasked({1, 2, 3}));
    // One good receive is needed first: it sets the tick from which the silence is counted.
    ASSERT_EQ(link.Receive(buffer, 64), Moved(3));
    EXPECT_EQ(link.lastReceiveTick(), clock.Now());

    // At exactly 1300 ms the link is still considered whole; one more millisecond, 1301, marks it
    // broken.
    clock.Advance(1300);
    auto start = Clock::now();
    EXPECT_EQ(link.Receive(buffer, 64), Refused(Status::Timeout));
    // The wait comes from the socket's time-out in real time and happens although the fake clock
    // stands still.
    EXPECT_GE(MsSince(start), 380);
    EXPECT_FALSE(link.Has(TcpLink::Broken));

    clock.Advance(1);
    EXPECT_EQ(link.Receive(buffer, 64), Refused(Status::Timeout));
    EXPECT_TRUE(link.Has(TcpLink::Broken));
    EXPECT_TRUE(link.Has(TcpLink::Connected));  // traffic is still attempted

    // The next connect replaces the socket and connects again.
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 1);
    // A second accepted connection shows that a broken link reconnects, where a healthy one would
    // have left the connect without effect.
    EXPECT_TRUE(peer.WaitForAccepted(2));
    EXPECT_FALSE(link.Has(TcpLink::Broken));
    EXPECT_TRUE(link.Has(TcpLink::Connected | TcpLink::SocketOpen));
    EXPECT_EQ(link.receiveTimeoutMs(), 400);
    start = Clock::now();
    // Measures the time-out on the new socket, because the stored 400 alone would not prove that
    // it was applied again.
    EXPECT_EQ(link.Receive(buffer, 64), Refused(Status::Timeout));
    EXPECT_GE(MsSince(start), 380);
}

TEST(TcpLink, FailingSendBreaksTheLinkOnlyAfter2000msOfSilence) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);
    FakeClock clock;
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    TcpLink& link = DeviceAt(kDev).link;
    peer.QueueReplyAndClose({9, 9, 9, 9});
    std::uint8_t request[64] = {0, 10, 3, 1, 10};
    ASSERT_EQ(link.Send(request, 10), Moved(10));
    std::uint8_t buffer[64];
    ASSERT_EQ(link.Receive(buffer, 64), Moved(4));
    // The peer's clean end: no bytes, but a good receive for the link's health.
    EXPECT_EQ(link.Receive(buffer, 64), Refused(Status::Disconnected));
    // The start of the silence for the limits below; it already includes the peer's clean end.
    const std::uint32_t lastGood = link.lastReceiveTick();
    // Sends into the closed connection start failing once the peer's reset is back.
    bool failed = false;
    // The kernel may accept a send after the peer has closed, so several tries are needed. Steps
    // of 20 ms stay above the 16 ms pacing, and 50 of them add up to 1000 ms, well short of the
    // 2000 ms limit.
    for (int i = 0; i < 50 && !failed; ++i) {
        clock.Advance(20);
        failed = !link.Send(request, 10).ok();
    }
    ASSERT_TRUE(failed);
    EXPECT_FALSE(link.Has(TcpLink::Broken));
    // Exactly 2000 ms of silence is still tolerated, even though the send itself fails.
    clock.Set(lastGood + 2000);
    EXPECT_EQ(link.Send(request, 10), Refused(Status::NotConnected));
    EXPECT_FALSE(link.Has(TcpLink::Broken));
    // Past the limit, and 20 ms after the previous try so that the pacing does not call for a
    // wait.
    clock.Set(lastGood + 2020);
    EXPECT_EQ(link.Send(request, 10), Refused(Status::NotConnected));
    EXPECT_TRUE(link.Has(TcpLink::Broken));
}

TEST(TcpLink, ExchangeGathersTheExpectedBytesOverSeveralReceives) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    std::vector<std::uint8_t> frame(3000);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Steps of 7 repeat only after 256 bytes, so most lost or misplaced pieces would show;
        // index 37, for instance, holds 259 - 256 = 3.
        frame[i] = static_cast<std::uint8_t>(i * 7);
    }
    peer.QueueReply(frame);
    std::uint8_t request[64] = {0, 10, 0, 1, 0x16};
    std::vector<std::uint8_t> buffer(3000);
    EXPECT_EQ(DeviceAt(kDev).link.Exchange(request, 10, 3000, buffer.data(), 0, TcpLink::kNoLimit), Moved(3000));
    EXPECT_EQ(buffer, frame);
    // Exchange writes the start byte into the caller's request just as SendRequest does.
    EXPECT_EQ(request[0], 0x55);
}

TEST(TcpLink, PeerClosingDuringExchangeReturnsWhatArrived) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    peer.QueueReplyAndClose(std::vector<std::uint8_t>(30, 0x5A));
    std::uint8_t request[64] = {0, 10, 0, 1, 0x16};
    std::vector<std::uint8_t> buffer(200, 0);
    // The result carries the failed status together with the 30 bytes received, so a caller can
    // still use the partial data.
    EXPECT_EQ(DeviceAt(kDev).link.Exchange(request, 10, 200, buffer.data(), 0, TcpLink::kNoLimit),
              Refused(Status::Disconnected, 30));
    EXPECT_EQ(buffer[29], 0x5A);
    // Index 30 is the first byte that did not arrive; it keeps the zero it was given, so nothing
    // is written past the received part.
    EXPECT_EQ(buffer[30], 0);
}

TEST(TcpLink, DrainDiscardsWaitingBytesAndRestoresTheReceiveTimeout) {
    SlotReset reset;
    LoopbackPeer peer;
    UseTcp(peer);
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    TcpLink& link = DeviceAt(kDev).link;
    // With a live connection and nothing waiting the result is -1, so callers must not take a
    // negative value as proof of a lost link.
    EXPECT_EQ(link.Drain(), -1);  // nothing waiting
    EXPECT_EQ(link.receiveTimeoutMs(), 400);
    ASSERT_TRUE(peer.WaitForAccepted(1));
    ASSERT_TRUE(peer.SendUnasked(std::vector<std::uint8_t>(100, 1)));
    std::int32_t drained = -1;
    // Starts from -1 so that the loop runs at least once, and ends at the first drain that finds
    // bytes; the 200 tries keep a lost message from hanging the test.
    for (int i = 0; i < 200 && drained <= 0; ++i) {  // until the bytes have crossed
        drained = link.Drain();
    }
    EXPECT_EQ(drained, 100);
    // Drain must leave the normal 400 ms in place, otherwise later receives would give up too
    // early or too late.
    EXPECT_EQ(link.receiveTimeoutMs(), 400);
    // Nothing is left for the next receive: it waits the full 400 ms.
    std::uint8_t buffer[64];
    const auto start = Clock::now();
    EXPECT_EQ(link.Receive(buffer, 64), Refused(Status::Timeout));
    EXPECT_GE(MsSince(start), 380);
}

TEST(TcpLink, NewAddressTakesEffectOnlyAtTheNextReconnect) {
    SlotReset reset;
    LoopbackPeer first;
    LoopbackPeer second;
    UseTcp(first);
    ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
    // Changes the stored address while the old connection is still up.
    ASSERT_EQ(dsoQVSetNetinfo(kDev, LoopbackPeer::kAddress, second.port()), 1);
    // Returns 1 because the link is already connected; the new address is not looked at.
    EXPECT_EQ(dsoQVDeviceConnect(kDev), 1);
    std::uint8_t request[64] = {0, 10, 3, 0, 0};
    EXPECT_EQ(SendRequest(DeviceAt(kDev), request, 10), Moved(10));
    // The request still reaches the first peer, and the second has not even seen a connection.
    EXPECT_TRUE(first.WaitForRequests(1));
    EXPECT_EQ(second.Accepted(), 0);
}

}  // namespace
}  // namespace qv::hard
