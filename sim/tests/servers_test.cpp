// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The transports: TCP stream framing and the virtual USB bus, through the
// simulator backend of the USB seam.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "qv/platform/usb_sim_bus.h"
#include "qv/platform/usb_sim_endpoint.h"
#include "qv/platform/usb_sim_protocol.h"
#include "qv/sim/tcp_server.h"
#include "qv/sim/usb_bus_server.h"
#include "request_builder.h"

namespace qv::sim {
namespace {

using platform::Status;
using test::Req;
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// A plain TCP client with a receive limit.
class Client {
public:
    explicit Client(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only recorded here, since a constructor cannot end a test with an
        // assertion. Tests ask connected() or notice the missing replies.
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the descriptor as gone, so that the destructor after an explicit Close() does not
        // close a number the process may have given out again.
        fd_ = -1;
    }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error. Without it
    // SIGPIPE would end the whole test program.
    void Send(std::vector<std::uint8_t> bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Reads until `want` bytes, end of stream or `limitMs` of silence.
    std::vector<std::uint8_t> Read(std::size_t want, int limitMs = 1000, bool* closed = nullptr) {
        std::vector<std::uint8_t> out;
        std::uint8_t buf[4096];
        while (out.size() < want) {
            pollfd p{fd_, POLLIN, 0};
            // The limit starts again with each chunk, so it bounds the silence and not the whole
            // read.
            if (::poll(&p, 1, limitMs) <= 0) break;
            // Takes whatever is there, up to the buffer size, so the result can be longer than
            // `want`. Tests that compare the exact size therefore also notice surplus bytes that
            // arrive with the last chunk.
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                // Set at end of stream or on an error, not on a timeout. The caller starts it at
                // false and can then tell a closed connection from a silent one.
                if (closed) *closed = true;
                break;
            }
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

private:
    int fd_;
    bool connected_ = false;
};

// Runs `stop` and tells whether it came back within `limitMs`. When it does
// not, `release` frees what holds it, so that a failing test still ends.
bool StopsWithin(int limitMs, const std::function<void()>& stop, const std::function<void()>& release) {
    std::promise<void> done;
    auto stopped = done.get_future();
    // `stop` runs on its own thread so that this one can give up waiting. The lambda refers to
    // locals here, and destroying a joinable thread ends the program, so the join below is needed
    // in both outcomes. That is why `release` has to come before it.
    std::thread stopper([&] {
        stop();
        done.set_value();
    });
    const bool inTime = stopped.wait_for(std::chrono::milliseconds(limitMs)) == std::future_status::ready;
    if (!inTime) release();
    stopper.join();
    return inTime;
}

// Waits until `count` has stopped growing for a while (a server stuck in a
// send), at most a few seconds.
void WaitUntilSettled(const std::function<std::uint64_t()>& count) {
    std::uint64_t last = count();
    // Four equal readings in a row, 50 ms apart, count as settled; any change starts the count
    // again. 100 rounds cap the wait at about 5 s. A counter that has not moved at all settles
    // too, so callers assert its value afterwards.
    for (int quiet = 0, round = 0; quiet < 4 && round < 100; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uint64_t now = count();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

std::vector<std::uint8_t> Tcp(std::vector<std::uint8_t> r) {
    // Packets on the TCP stream begin with 0x55, where Req leaves 0 by default. The request must
    // not be empty.
    r[0] = 0x55;
    return r;
}

struct TcpFixture : ::testing::Test {
    void SetUp() override {
        host = std::make_shared<InstrumentHost>();
        // Port 0 lets the system pick a free one, so parallel runs do not collide; tests ask
        // server->port() for it.
        server = std::make_unique<TcpServer>(host, "127.0.0.1", 0);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    // Shared with the server, so that a test can set faults, count requests and look at the
    // instrument while connections are being served.
    std::shared_ptr<InstrumentHost> host;
    std::unique_ptr<TcpServer> server;
};

TEST_F(TcpFixture, AnswersPacketsCutFromTheStream) {
    Client c(server->port());
    ASSERT_TRUE(c.connected());
    // Two queries in one write, preceded by stray bytes, and a set command.
    auto a = Tcp(Req(3, 1, 12));
    auto b = Tcp(Req(0, 1, 14));
    // The third stray byte looks like a packet start, but the length 1 behind it is too short for
    // a packet. The server has to drop it and find the real start that follows.
    std::vector<std::uint8_t> stream = {0x00, 0x13, 0x55, 0x01};
    stream.insert(stream.end(), a.begin(), a.end());
    auto set = Tcp(Req(0, 0, 14, {9, 0}));
    stream.insert(stream.end(), set.begin(), set.end());
    stream.insert(stream.end(), b.begin(), b.end());
    c.Send(stream);
    auto replies = c.Read(128);
    // Two replies of 64 bytes, because the set command between the queries sends none. The 9 in
    // the second one shows that the packets were carried out in stream order.
    ASSERT_EQ(replies.size(), 128u);
    EXPECT_EQ(replies[3], 12);
    EXPECT_EQ(replies[4], 3);
    EXPECT_EQ(replies[64 + 3], 14);
    EXPECT_EQ(replies[64 + 4], 9);
}

TEST_F(TcpFixture, SerialQueryIsTenBytesWhateverItsLengthByteSays) {
    Client c(server->port());
    auto sn = Tcp(Req(3, 1, 9));
    // Were this length believed, the server would swallow the ten bytes of the next query and then
    // wait for 17 more that never come. Both replies would be missing.
    sn[1] = 37;
    auto next = Tcp(Req(3, 1, 12));
    sn.insert(sn.end(), next.begin(), next.end());
    c.Send(sn);
    auto replies = c.Read(128);
    ASSERT_EQ(replies.size(), 128u);
    EXPECT_EQ(replies[3], 9);
    EXPECT_EQ(replies[64 + 3], 12);
}

TEST_F(TcpFixture, ArbitraryWaveformAndFrame) {
    Client c(server->port());
    // 1030 does not fit into the length byte, which stays 0, so the server must know this packet's
    // size by other means. Byte 5 is the slot, and the samples start at byte 6, low byte first.
    std::vector<std::uint8_t> arb(1030, 0);
    arb[0] = 0x55;
    arb[2] = 2;
    arb[4] = 7;
    arb[5] = 3;
    arb[6] = 0x34;
    arb[7] = 0x12;
    c.Send(arb);
    auto frameReq = Tcp(Req(0, 1, 22, {0x58, 0x08, 0xB0, 0x04, 0x14}));  // A 2136, B 1200
    c.Send(frameReq);
    // The frame request follows directly behind the waveform, so a full frame also shows that the
    // server consumed exactly 1030 bytes before it.
    auto frame = c.Read(1201);
    EXPECT_EQ(frame.size(), 1201u);
    // The frame came back on the same connection after the waveform was sent, so the write has
    // been handled by now and needs no further wait.
    host->With([](Instrument& m) {
        ASSERT_EQ(m.state().generator.arbitrary.count(3), 1u);
        EXPECT_EQ(m.state().generator.arbitrary[3][0], 0x1234);
    });
}

TEST_F(TcpFixture, StateSurvivesAReconnect) {
    {
        Client c(server->port());
        c.Send(Tcp(Req(3, 0, 0, {5})));
        c.Send(Tcp(Req(3, 1, 0)));
        // Waiting for this reply makes sure the set command was handled before the connection
        // closes. The value must then be found in the host, which outlives the connection.
        EXPECT_EQ(c.Read(64).size(), 64u);
    }
    Client again(server->port());
    again.Send(Tcp(Req(3, 1, 0)));
    auto r = again.Read(64);
    ASSERT_EQ(r.size(), 64u);
    EXPECT_EQ(r[4], 5);
}

TEST_F(TcpFixture, FaultsStallTruncateGarbageAndCloseMidFrame) {
    Client c(server->port());
    FaultPlan f;
    f.truncateTo = 7;
    host->SetFaults(f);
    c.Send(Tcp(Req(3, 1, 12)));
    // A cut answer never reaches 64 bytes, so this read ends by silence; the short limit keeps the
    // test quick.
    EXPECT_EQ(c.Read(64, 200).size(), 7u);

    f = FaultPlan{};
    f.garbage = true;
    host->SetFaults(f);
    c.Send(Tcp(Req(3, 1, 12)));
    auto g = c.Read(64);
    ASSERT_EQ(g.size(), 64u);
    // Random bytes may match the true answer in one or two places. Only all three matching would
    // mean that it went through unspoilt.
    EXPECT_FALSE(g[3] == 12 && g[4] == 3 && g[5] == 0);

    f = FaultPlan{};
    // Each step begins with a fresh plan, so that earlier faults do not linger. Here the
    // connection stays open and the answer is withheld.
    f.stallAfter = 0;
    host->SetFaults(f);
    c.Send(Tcp(Req(3, 1, 12)));
    EXPECT_TRUE(c.Read(64, 200).empty());

    f = FaultPlan{};
    f.closeMidFrame = true;
    host->SetFaults(f);
    bool closed = false;
    c.Send(Tcp(Req(0, 1, 22, {0x58, 0x08, 0xB0, 0x04, 0x14})));
    auto half = c.Read(1201, 1000, &closed);
    // Half of the 1201 bytes, rounded down. The exact count also shows that the answer stalled in
    // the step before did not arrive late.
    EXPECT_EQ(half.size(), 600u);
    EXPECT_TRUE(closed);
}

TEST_F(TcpFixture, StopsWithinASecondWhileAClientStopsReadingItsFrames) {
    Client c(server->port());
    ASSERT_TRUE(c.connected());
    // The requests take 100,000 bytes, but their answers would take about 12 MB. With the client
    // not reading, the server must end up waiting in a send.
    constexpr int kFrames = 10000;  // far more than the socket buffers hold
    const auto frameReq = Tcp(Req(0, 1, 22, {0x58, 0x08, 0xB0, 0x04, 0x14}));
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < kFrames; ++i) burst.insert(burst.end(), frameReq.begin(), frameReq.end());
    c.Send(burst);
    WaitUntilSettled([&] { return host->requests(); });
    ASSERT_LT(host->requests(), static_cast<std::uint64_t>(kFrames)) << "the server never had to wait";
    // Closing the client breaks the blocked send, so a Stop() that fails the limit still returns
    // and the test can end.
    EXPECT_TRUE(StopsWithin(1000, [&] { server->Stop(); }, [&] { c.Close(); }));
}

TEST_F(TcpFixture, StopsWithinASecondWhileAnAnswerIsHeldBack) {
    FaultPlan f;
    // Settling takes little more than 200 ms, so over two seconds of the delay remain when Stop()
    // is called. Waiting the delay out would break the limit of one second.
    f.delayMs = 3000;
    host->SetFaults(f);
    Client c(server->port());
    c.Send(Tcp(Req(3, 1, 12)));
    WaitUntilSettled([&] { return host->requests(); });
    ASSERT_EQ(host->requests(), 1u);
    // Nothing needs releasing here, as the delay runs out by itself.
    EXPECT_TRUE(StopsWithin(1000, [&] { server->Stop(); }, [] {}));
}

TEST_F(TcpFixture, ABurstOfConnectsIsTakenAtOnce) {
    constexpr int kClients = 100;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(server->port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> pending;
    for (int i = 0; i < kClients; ++i) {
        // Non-blocking sockets let all the connects start before any has finished; EINPROGRESS is
        // then the normal result.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        const int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS) << std::strerror(errno);
        pending.push_back(pollfd{fd, POLLOUT, 0});
    }
    // A connect that found the accept queue full is tried again by the
    // system only after a second; well before that every one must be in.
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    std::size_t established = 0;
    std::vector<pollfd> waiting = pending;
    while (!waiting.empty() && Clock::now() < deadline) {
        ::poll(waiting.data(), waiting.size(), 20);
        std::vector<pollfd> still;
        for (const pollfd& p : waiting) {
            int error = 0;
            socklen_t len = sizeof error;
            ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &len);
            // A non-blocking connect has succeeded when the socket is writable and holds no error.
            // Writable alone is not enough, because a failed connect reports that as well.
            if ((p.revents & POLLOUT) != 0 && error == 0) {
                ++established;
            } else {
                still.push_back(pollfd{p.fd, POLLOUT, 0});
            }
        }
        waiting.swap(still);
    }
    EXPECT_EQ(established, static_cast<std::size_t>(kClients));
    // `waiting` loses its entries as they connect, so `pending` is the list that still holds every
    // descriptor to close.
    for (const pollfd& p : pending) ::close(p.fd);
}

// The two ways the bus is served: a Unix-domain socket, and TCP (for the
// Windows builds). Every bus case runs over both.
struct BusTransport {
    const char* name;
    bool tcp;
};

// Names the runs after their transport instead of by index. The test framework takes only letters,
// digits and underscores here.
std::string TransportName(const ::testing::TestParamInfo<BusTransport>& info) { return info.param.name; }

struct BusFixture : ::testing::TestWithParam<BusTransport> {
    void SetUp() override {
        // The process id in the socket name keeps test programs that run side by side off each
        // other's bus.
        const std::string served = GetParam().tcp ? std::string("tcp:0")
                                                  : ::testing::TempDir() + "qvsim-bus-" + std::to_string(::getpid()) + ".sock";
        bus = std::make_unique<VirtualUsbBus>(served);
        for (int i = 0; i < 2; ++i) {
            InstrumentState s = DefaultInstrumentState();
            s.serial = "UNIT-" + std::to_string(i);
            hosts.push_back(std::make_shared<InstrumentHost>(s, FaultPlan{}, s.serial));
            devices.push_back(std::make_shared<InstrumentUsbDevice>(hosts.back()));
            bus->AddDevice(devices.back());
        }
        std::string error;
        ASSERT_TRUE(bus->Start(&error)) << error;
        // Asked after Start(), because with tcp:0 the port is known only once the bus listens.
        path = bus->ClientAddress();
        client = platform::MakeSimUsbBus(path);
    }
    // The client goes first, so its connection is closed before the bus stops. Some tests have
    // stopped the bus already, so a second Stop() must do no harm.
    void TearDown() override {
        client.reset();
        if (bus) bus->Stop();
    }

    // One query through an opened device: write, then read the answer.
    static std::vector<std::uint8_t> Query(platform::UsbDevice& d, const std::vector<std::uint8_t>& r,
                                           unsigned timeoutMs = 500) {
        auto w = d.BulkWrite(r.data(), r.size(), timeoutMs);
        // A short write counts as a failure as well. The caller sees one empty result for every
        // kind of failure and cannot tell which step it was.
        if (!w.ok() || w.bytes != r.size()) return {};
        std::uint8_t buf[64];
        auto rd = d.BulkRead(buf, 64, timeoutMs);
        if (!rd.ok()) return {};
        return std::vector<std::uint8_t>(buf, buf + rd.bytes);
    }

    std::string path;  // what a client gives: the socket path or tcp:127.0.0.1:PORT
    std::unique_ptr<VirtualUsbBus> bus;
    // hosts[i] and devices[i] belong to the bus device numbered i; tests set faults on the one and
    // count waiting packets on the other.
    std::vector<std::shared_ptr<InstrumentHost>> hosts;
    std::vector<std::shared_ptr<InstrumentUsbDevice>> devices;
    std::unique_ptr<platform::UsbBus> client;
};

sockaddr_un UnixAddress(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // sun_path has a fixed size; snprintf cuts a longer path and still ends it with a zero.
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    return a;
}

// A raw connection to the bus at a client address, speaking the framing directly.
int ConnectRaw(const std::string& address) {
    std::string why;
    // Returns -1 for an address that does not parse and for a refused connection alike. Otherwise
    // the caller owns the descriptor and closes it.
    const auto endpoint = platform::usbsim::ParseBusEndpoint(address, false, &why);
    if (!endpoint) return -1;
    int fd;
    int connected;
    if (endpoint->tcp) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(endpoint->port);
        a.sin_addr.s_addr = htonl(endpoint->address);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    } else {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = UnixAddress(address);
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    if (connected != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_P(BusFixture, ListsOpensAndMovesChunks) {
    auto list = client->ListInterfaces(platform::UsbInterfaceClass::Instrument);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0].path, list[1].path);
    for (const auto& i : list) EXPECT_NE(i.path.find("vid_0483&pid_7a10"), std::string::npos) << i.path;
    EXPECT_TRUE(client->ListInterfaces(platform::UsbInterfaceClass::Dfu).empty());

    // Highest device number first, so that the library's slots (each keeps
    // the last free interface listed) take the devices in number order.
    EXPECT_EQ(list[0].path, bus->PathOf(1));
    EXPECT_EQ(list[1].path, bus->PathOf(0));

    auto dev = client->Open(bus->PathOf(1));
    ASSERT_TRUE(dev);
    auto reply = Query(*dev, Req(3, 1, 9));
    ASSERT_EQ(reply.size(), 64u);
    // The serial number proves that the path led to device 1 and not merely to some instrument.
    EXPECT_EQ(test::TextAt(reply, 4), "UNIT-1");
    EXPECT_EQ(dev->StringDescriptor(3), "UNIT-1");
    EXPECT_EQ(dev->StringDescriptor(9), "");
    std::uint8_t setup[8];
    EXPECT_EQ(dev->Control({0xC0, 1, 0, 0}, setup, 8, 100).status, Status::Stall);
    EXPECT_FALSE(client->Open("\\\\?\\usb#vid_0483&pid_7a10#nothing"));
}

TEST_P(BusFixture, ReadWithNothingPendingTimesOut) {
    auto dev = client->Open(client->ListInterfaces(platform::UsbInterfaceClass::Instrument)[0].path);
    ASSERT_TRUE(dev);
    std::uint8_t buf[64];
    const auto t0 = Clock::now();
    auto r = dev->BulkRead(buf, 64, 150);
    EXPECT_EQ(r.status, Status::Timeout);
    // Slightly under the 150 ms asked for, to allow for timer and rounding differences. The upper
    // bound is wide so that a busy machine does not fail the test.
    EXPECT_GE(ElapsedMs(t0), 140);
    EXPECT_LT(ElapsedMs(t0), 1500);
    // Still usable afterwards.
    EXPECT_EQ(Query(*dev, Req(3, 1, 12)).size(), 64u);
}

TEST_P(BusFixture, ReplugGivesANewPathAndKillsOldHandles) {
    const std::string before = bus->PathOf(0);
    auto dev = client->Open(before);
    ASSERT_TRUE(dev);
    ASSERT_TRUE(bus->Unplug(0));
    EXPECT_EQ(client->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 1u);
    // The bytes not listed are zero, which makes this a complete ten-byte query. Its failure below
    // is therefore due to the handle.
    std::uint8_t r[10] = {0, 10, 3, 1, 12};
    EXPECT_EQ(dev->BulkWrite(r, 10, 100).status, Status::Disconnected);
    EXPECT_FALSE(client->Open(before));

    const std::string after = bus->Plug(0);
    EXPECT_NE(after, before);
    EXPECT_EQ(bus->PathOf(0), after);
    // The same device is back, yet the old handle stays dead: a handle belongs to one plugging in,
    // not to a device number.
    EXPECT_EQ(dev->BulkWrite(r, 10, 100).status, Status::Disconnected);
    EXPECT_FALSE(client->Open(before));
    auto again = client->Open(after);
    ASSERT_TRUE(again);
    EXPECT_EQ(Query(*again, Req(3, 1, 12)).size(), 64u);
}

TEST_P(BusFixture, DeviceAddedUnpluggedAppearsWhenPlugged) {
    // The device gets its number when it is added but a path only when it is plugged in. Until
    // then it has an empty path and is not listed.
    const int number = bus->AddDevice(std::make_shared<InstrumentUsbDevice>(std::make_shared<InstrumentHost>(
                                          DefaultInstrumentState(), FaultPlan{}, "LATE")),
                                      false);
    EXPECT_TRUE(bus->PathOf(number).empty());
    EXPECT_EQ(client->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 2u);
    const std::string path = bus->Plug(number);
    EXPECT_NE(path.find("LATE"), std::string::npos);
    auto dev = client->Open(path);
    ASSERT_TRUE(dev);
    EXPECT_EQ(Query(*dev, Req(3, 1, 12)).size(), 64u);
}

TEST_P(BusFixture, UnplugAfterNTransfers) {
    FaultPlan f;
    f.unplugAfter = 4;
    hosts[0]->SetFaults(f);
    auto dev = client->Open(bus->PathOf(0));
    ASSERT_TRUE(dev);
    EXPECT_EQ(Query(*dev, Req(3, 1, 12)).size(), 64u);  // transfers 1 and 2
    EXPECT_EQ(Query(*dev, Req(3, 1, 12)).size(), 64u);  // 3 and 4: then it leaves
    EXPECT_TRUE(Query(*dev, Req(3, 1, 12)).empty());
    EXPECT_TRUE(bus->PathOf(0).empty());
}

TEST_P(BusFixture, StalledAndSlowInstruments) {
    auto dev = client->Open(bus->PathOf(0));
    ASSERT_TRUE(dev);
    FaultPlan f;
    f.delayMs = 300;
    hosts[0]->SetFaults(f);
    const auto r = Req(3, 1, 12);
    ASSERT_TRUE(dev->BulkWrite(r.data(), r.size(), 100).ok());
    std::uint8_t buf[64];
    EXPECT_EQ(dev->BulkRead(buf, 64, 100).status, Status::Timeout);  // not yet
    // No new request was written in between, so the read that timed out must have left the answer
    // in place for this one.
    EXPECT_TRUE(dev->BulkRead(buf, 64, 1000).ok());                    // it comes later

    f = FaultPlan{};
    f.stallAfter = 0;
    hosts[0]->SetFaults(f);
    ASSERT_TRUE(dev->BulkWrite(r.data(), r.size(), 100).ok());
    // The fresh plan has no delay, and the earlier answer was taken above. This timeout can come
    // only from the stall.
    EXPECT_EQ(dev->BulkRead(buf, 64, 100).status, Status::Timeout);
}

TEST_P(BusFixture, AdminOpsUnplugAndPlugByNumber) {
    // The bus can also be driven from another process: unplug and plug by number.
    namespace us = platform::usbsim;
    const std::string before = bus->PathOf(1);
    // Use a raw connection through a second client bus object for the admin ops.
    // (The client backend has no admin API; the test speaks the framing directly.)
    const int fd = ConnectRaw(path);
    ASSERT_GE(fd, 0);
    // Sends one framed request and returns the answer's payload, whose first byte is the status.
    // The length header comes low byte first, and two of its four bytes suffice for these short
    // answers. MSG_WAITALL is needed because a stream may deliver a frame in pieces.
    auto call = [&](const us::Writer& w) {
        auto frame = w.Frame();
        ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        std::uint8_t h[4];
        ::recv(fd, h, 4, MSG_WAITALL);
        std::vector<std::uint8_t> payload(h[0] | (h[1] << 8));
        ::recv(fd, payload.data(), payload.size(), MSG_WAITALL);
        return payload;
    };
    auto un = call(us::Writer().U8(static_cast<std::uint8_t>(us::Op::Unplug)).U32(1));
    EXPECT_EQ(un[0], 0);
    EXPECT_TRUE(bus->PathOf(1).empty());
    auto pl = call(us::Writer().U8(static_cast<std::uint8_t>(us::Op::Plug)).U32(1));
    // The fields must be read in the order they were written: the status, then the new path.
    us::Reader in(pl);
    EXPECT_EQ(in.U8(), 0);
    EXPECT_EQ(in.Str(), bus->PathOf(1));
    EXPECT_NE(bus->PathOf(1), before);
    // The bus has no device 9. The refusal must be an ordinary answer that leaves the connection
    // open, unlike the broken frame below.
    auto bad = call(us::Writer().U8(static_cast<std::uint8_t>(us::Op::Plug)).U32(9));
    EXPECT_EQ(bad[0], static_cast<std::uint8_t>(us::Status::Failed));
    // A garbage frame ends the connection instead of hurting the bus.
    const std::uint8_t junk[8] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
    ::send(fd, junk, sizeof junk, MSG_NOSIGNAL);
    std::uint8_t b;
    EXPECT_LE(::recv(fd, &b, 1, 0), 0);  // closed (or reset: unread bytes)
    ::close(fd);
    EXPECT_EQ(client->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 2u);
}

TEST_P(BusFixture, EachConnectionReadsOnlyItsOwnAnswersAndTakesThemWhenItLeaves) {
    auto updater = platform::MakeSimUsbBus(path);
    auto updaterDevice = updater->Open(bus->PathOf(0));
    ASSERT_TRUE(updaterDevice);
    const auto fpgaVersion = Req(3, 1, 12);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(updaterDevice->BulkWrite(fpgaVersion.data(), fpgaVersion.size(), 100).ok());  // never read
    }
    auto dev = client->Open(bus->PathOf(0));
    ASSERT_TRUE(dev);
    const auto armVersion = Query(*dev, Req(3, 1, 10));
    ASSERT_EQ(armVersion.size(), 64u);
    // Three older answers, with 12 in this byte, are waiting at the same device. Getting 10 shows
    // that this connection was handed its own.
    EXPECT_EQ(armVersion[3], 10);
    EXPECT_EQ(devices[0]->PendingPackets(), 3u);

    updaterDevice.reset();
    updater.reset();
    // The bus notices the closed connection in its own time, so the test looks again every 10 ms
    // for about a second.
    for (int i = 0; i < 100 && devices[0]->PendingPackets() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(devices[0]->PendingPackets(), 0u);
}

TEST_P(BusFixture, StopsWithinASecondWhileAReadWaitsLong) {
    auto dev = client->Open(bus->PathOf(0));
    ASSERT_TRUE(dev);
    std::thread reader([&] {
        std::uint8_t buf[64];
        dev->BulkRead(buf, 64, 60000);
    });
    // Gives the reader time to get its request to the bus, so that Stop() meets a read already
    // waiting. If it does not return, unplugging the device ends that read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(StopsWithin(1000, [&] { bus->Stop(); }, [&] { bus->Unplug(0); }));
    reader.join();
}

TEST_P(BusFixture, StopsWithinASecondWhileAClientStopsReadingItsAnswers) {
    namespace us = platform::usbsim;
    const int fd = ConnectRaw(path);
    ASSERT_GE(fd, 0);
    // Requests until the bus, its answers unread, takes no more.
    const auto list = us::Writer().U8(static_cast<std::uint8_t>(us::Op::List)).U8(0).Frame();
    // Refusals are added up, not required in a row. Twenty of them with a pause after each show
    // that the bus has stopped reading, not that a buffer was full for a moment.
    for (int refused = 0, round = 0; refused < 20 && round < 200000; ++round) {
        if (::send(fd, list.data(), list.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
            ++refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // shutdown breaks the connection but keeps the descriptor valid for the close that follows.
    EXPECT_TRUE(StopsWithin(1000, [&] { bus->Stop(); }, [&] { ::shutdown(fd, SHUT_RDWR); }));
    ::close(fd);
}

TEST_P(BusFixture, ASecondBusOnTheSamePathIsRefusedAndTheFirstStaysReachable) {
    {
        // `path` is the address the first bus really serves, with its actual port in the TCP case,
        // so both compete for the same place.
        VirtualUsbBus second(path);
        second.AddDevice(std::make_shared<InstrumentUsbDevice>(std::make_shared<InstrumentHost>()));
        std::string error;
        EXPECT_FALSE(second.Start(&error));
        const std::string refusal = GetParam().tcp ? "cannot listen on " + path : "is serving " + path;
        EXPECT_NE(error.find(refusal), std::string::npos) << error;
    }
    // The refused bus must leave the first one's socket file alone, even when it is destroyed at
    // the end of the block above.
    EXPECT_EQ(client->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Transports, BusFixture,
                         ::testing::Values(BusTransport{"unix", false}, BusTransport{"tcp", true}), TransportName);

TEST(BusAddress, AServerTakesPathsAndTcpFormsAndRefusesBadOnes) {
    struct Case {
        const char* address;
        const char* served;  // ClientAddress() once started; null: Start refuses
        const char* refusal;
    };
    const Case cases[] = {
        {"tcp:0", "tcp:127.0.0.1:", nullptr},
        {"tcp:127.0.0.1:0", "tcp:127.0.0.1:", nullptr},
        {"tcp:localhost:0", "tcp:127.0.0.1:", nullptr},
        {"tcp:", nullptr, "has no port 0..65535"},
        {"tcp:127.0.0.1:", nullptr, "has no port 0..65535"},
        {"tcp:65536", nullptr, "has no port 0..65535"},
        {"tcp:-1", nullptr, "has no port 0..65535"},
        {"tcp:12ab", nullptr, "has no port 0..65535"},
        {"tcp:1.2.3:0", nullptr, "has no IPv4 address"},
        {"tcp:256.0.0.1:0", nullptr, "has no IPv4 address"},
        {"tcp:example.org:0", nullptr, "has no IPv4 address"},
        {"tcp:192.0.2.1:0", nullptr, "cannot listen on tcp:192.0.2.1:0"},  // no such address here
    };
    for (const Case& c : cases) {
        VirtualUsbBus bus(c.address);
        std::string error;
        const bool started = bus.Start(&error);
        if (c.served != nullptr) {
            ASSERT_TRUE(started) << c.address << ": " << error;
            // Only the beginning is compared, as the port differs from run to run. The next check
            // makes sure that the 0 was replaced by a real port.
            EXPECT_EQ(bus.ClientAddress().rfind(c.served, 0), 0u) << bus.ClientAddress();
            EXPECT_NE(bus.ClientAddress(), std::string(c.served) + "0");
        } else {
            EXPECT_FALSE(started) << c.address;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.address << ": " << error;
        }
        // Also runs after a refused Start(), so Stop() has to accept a bus that never served.
        bus.Stop();
    }
}

TEST(BusSocketPath, AStaleSocketIsReplacedAnyOtherFileIsRefused) {
    const std::string path = ::testing::TempDir() + "qvsim-path-" + std::to_string(::getpid()) + ".sock";
    ::unlink(path.c_str());
    {
        // A socket nobody listens on, as a qvsim that was killed leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = UnixAddress(path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    std::string error;
    {
        VirtualUsbBus bus(path);
        EXPECT_TRUE(bus.Start(&error)) << error;
    }
    EXPECT_NE(::access(path.c_str(), F_OK), 0) << "the socket outlived its bus";

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // bus looks at the file.
    std::ofstream(path) << "notes\n";
    {
        VirtualUsbBus bus(path);
        EXPECT_FALSE(bus.Start(&error));
        EXPECT_NE(error.find("is not a socket"), std::string::npos) << error;
    }
    std::string text;
    std::ifstream(path) >> text;
    // Refusing is not enough: the file must also keep its content.
    EXPECT_EQ(text, "notes");
    ::unlink(path.c_str());
}

TEST(SimBusClient, NoSimulatorFailsQuickly) {
    auto client = platform::MakeSimUsbBus(::testing::TempDir() + "no-such-qvsim.sock");
    const auto t0 = Clock::now();
    EXPECT_TRUE(client->ListInterfaces(platform::UsbInterfaceClass::Instrument).empty());
    EXPECT_FALSE(client->Open("anything"));
    // The limit covers both calls together, so neither may wait or retry for long when the socket
    // does not exist.
    EXPECT_LT(ElapsedMs(t0), 500);
}

TEST(SimBusClient, SimulatorGoingAwayFailsOpenHandles) {
    const std::string path = ::testing::TempDir() + "qvsim-away-" + std::to_string(::getpid()) + ".sock";
    auto bus = std::make_unique<VirtualUsbBus>(path);
    bus->AddDevice(std::make_shared<InstrumentUsbDevice>(std::make_shared<InstrumentHost>()));
    std::string error;
    ASSERT_TRUE(bus->Start(&error)) << error;
    auto client = platform::MakeSimUsbBus(path);
    auto dev = client->Open(bus->PathOf(0));
    ASSERT_TRUE(dev);
    bus->Stop();
    std::uint8_t r[10] = {0, 10, 3, 1, 12};
    const auto t0 = Clock::now();
    EXPECT_FALSE(dev->BulkWrite(r, 10, 200).ok());
    EXPECT_LT(ElapsedMs(t0), 3000);
}

// A bus that answers a close only when the next request comes, as a busy
// simulator would: closing must not wait for it, and the late answer must not
// be taken for the next request's.
TEST(SimBusClient, ClosingADeviceWaitsForNoAnswerAndItsLateAnswerIsDropped) {
    namespace us = platform::usbsim;
    const std::string path = ::testing::TempDir() + "qvsim-late-close-" + std::to_string(::getpid()) + ".sock";
    ::unlink(path.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = UnixAddress(path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    // Listening starts before the thread does, so the client's connect succeeds even if accept has
    // not been reached yet.
    ASSERT_EQ(::listen(listener, 1), 0);
    std::thread server([listener] {
        // Only one connection is accepted, so the client has to carry all its rounds over the same
        // one, where late answers can get in the way.
        const int fd = ::accept(listener, nullptr, nullptr);
        std::uint32_t nextHandle = 7;
        std::vector<std::vector<std::uint8_t>> heldBack;
        auto send = [fd](const std::vector<std::uint8_t>& payload) {
            us::Writer frame;
            for (std::uint8_t b : payload) frame.U8(b);
            const auto bytes = frame.Frame();
            return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
        };
        for (;;) {
            std::uint8_t header[4];
            if (::recv(fd, header, 4, MSG_WAITALL) != 4) break;
            std::vector<std::uint8_t> payload(header[0] | (header[1] << 8));
            if (::recv(fd, payload.data(), payload.size(), MSG_WAITALL) != static_cast<ssize_t>(payload.size())) break;
            const auto op = static_cast<us::Op>(payload[0]);
            if (op == us::Op::Close) {
                heldBack.push_back(us::Writer().U8(static_cast<std::uint8_t>(us::Status::Ok)).Payload());
                continue;
            }
            // The held answers go out ahead of the current one. A client that took the first frame
            // it saw would read a bare Ok as the answer to its Open and find no handle in it.
            for (const auto& reply : heldBack) send(reply);
            heldBack.clear();
            if (op == us::Op::Open) {
                send(us::Writer().U8(static_cast<std::uint8_t>(us::Status::Ok)).U32(nextHandle++).Payload());
            } else {
                // Anything else is answered as a write of ten bytes, the size of the query below.
                send(us::Writer().U8(static_cast<std::uint8_t>(us::Status::Ok)).U32(10).Payload());
            }
        }
        ::close(fd);
    });

    auto client = platform::MakeSimUsbBus(path);
    const std::uint8_t query[10] = {0, 10, 3, 1, 12};
    // An answer held back in one round arrives with the Open of the next, so a single round would
    // not show whether it is dropped.
    for (int round = 0; round < 3; ++round) {
        auto device = client->Open("a path");
        ASSERT_TRUE(device) << round;
        const auto written = device->BulkWrite(query, sizeof query, 200);
        EXPECT_TRUE(written.ok()) << round;
        EXPECT_EQ(written.bytes, 10u) << round;
        const auto t0 = Clock::now();
        device.reset();
        EXPECT_LT(ElapsedMs(t0), 1000) << round;  // the answer would have been waited for 2 s
    }
    // Must come before the join: the server thread leaves its loop only when the client's
    // connection ends.
    client.reset();
    server.join();
    ::close(listener);
    ::unlink(path.c_str());
}

}  // namespace
}  // namespace qv::sim
