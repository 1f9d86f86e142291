// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The qvsim program: its command line, its stop on SIGTERM whatever its
// clients do, and its refusal to take over a bus that another one serves.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "qv/platform/usb_sim_bus.h"
#include "qv/testing/qvsim_child.h"
#include "request_builder.h"

namespace qv::sim {
namespace {

using namespace std::chrono_literals;
using qv::test::ChildResult;
using qv::test::QvsimChild;

// Runs the built qvsim as a child process and judges it by its output, its exit status and what
// clients can reach. Servers are started, awaited until they print the ready line, used over the
// simulated bus or TCP, then ended with SIGTERM, which must give exit status 0. This helper names
// a bus socket per test and process, so that tests running side by side do not meet on one path.
std::string BusPath(const std::string& name) {
    return ::testing::TempDir() + "qvsim-prog-" + name + "-" + std::to_string(::getpid()) + ".sock";
}

TEST(QvsimProgram, CommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string out;  // expected in standard output
        std::string err;  // expected in standard error
    };
    // Each row looks for one piece of text per stream, which is why --version appears twice. Bad
    // values exit with 2, and the message quotes the value as given.
    const Case cases[] = {
        {{"--version"}, 0, "qvsim " QVSIM_VERSION "\n", ""},
        {{"--version"}, 0, "\nMIT licence: ", ""},
        {{"--tcp=70000"}, 2, "", "bad value for --tcp: '70000' (a whole number from 0 to 65535)"},
        {{"--tcp", "0", "--instruments", "0", "--usb-bus", "x"}, 2, "", "(a whole number from 1 to 32)"},
        {{"--tcp=0", "--garbage=yes"}, 2, "", "option --garbage takes no value"},
        {{"--tcp="}, 2, "", "bad value for --tcp: ''"},
        {{"--usb-bus", "tcp:"}, 2, "", "bad value for --usb-bus: 'tcp:' has no port 0..65535 at its end"},
        {{"--usb-bus", "tcp:70000"}, 2, "", "bad value for --usb-bus: 'tcp:70000' has no port 0..65535"},
        {{"--usb-bus", "tcp:qvsim.local:0"}, 2, "", "'tcp:qvsim.local:0' has no IPv4 address before the port"},
        {{"--help"}, 0, "--usb-bus tcp:PORT", ""},
    };
    // Finish waits for the program to end by itself. A bad option that was accepted would leave
    // qvsim serving, which shows as a timeout.
    for (const auto& c : cases) {
        QvsimChild child(c.arguments);
        const ChildResult result = child.Finish(5s);
        ASSERT_FALSE(result.timedOut) << c.arguments[0];
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.arguments[0];
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

TEST(QvsimProgram, ValuesAfterAnEqualsSignAreTaken) {
    const std::string bus = BusPath("equals");
    QvsimChild child({"--usb-bus=" + bus, "--instruments=2"});
    ASSERT_TRUE(child.WaitForOut("qvsim: ready", 5s)) << child.err();
    EXPECT_NE(child.out().find("qvsim: usb bus " + bus), std::string::npos);
    // Counting the interfaces shows that --instruments=2 took effect, not just that it was parsed.
    EXPECT_EQ(platform::MakeSimUsbBus(bus)->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 2u);
    child.Signal(SIGTERM);
    const ChildResult result = child.Finish(5s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
}

// The bus over TCP on a port qvsim picks: it prints the address to give the
// library, and a client reaches the instruments there.
TEST(QvsimProgram, ServesTheBusOverTcpAndPrintsTheAddressToGive) {
    // Port 0 lets the system choose a free port, so the test cannot collide with one in use.
    QvsimChild child({"--usb-bus", "tcp:0", "--instruments", "2"});
    ASSERT_TRUE(child.WaitForOut("qvsim: ready", 5s)) << child.err();
    const std::string marker = "qvsim: usb bus ";
    const std::size_t at = child.out().find(marker);
    ASSERT_NE(at, std::string::npos) << child.out();
    const std::size_t start = at + marker.size();
    // Takes the rest of the line after the marker; the second argument of substr is a length,
    // hence the subtraction of start.
    const std::string address = child.out().substr(start, child.out().find('\n', start) - start);
    // rfind with position 0 matches only at the very start, so this is a prefix test. The address
    // must name the loopback interface and, by the next check, the port really bound instead of
    // the 0 asked for.
    EXPECT_EQ(address.rfind("tcp:127.0.0.1:", 0), 0u) << address;
    EXPECT_NE(address, "tcp:127.0.0.1:0");
    auto client = platform::MakeSimUsbBus(address);
    const auto list = client->ListInterfaces(platform::UsbInterfaceClass::Instrument);
    ASSERT_EQ(list.size(), 2u) << client->WhyUnreachable();
    EXPECT_TRUE(client->Open(list[0].path));
    child.Signal(SIGTERM);
    const ChildResult result = child.Finish(5s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
}

// A TCP client that asks for frames and never reads them, and a bus client
// whose read waits for a minute: SIGTERM still ends qvsim within a second.
TEST(QvsimProgram, StopsWithinASecondOfSigtermWhateverItsClientsDo) {
    const std::string bus = BusPath("stuck");
    QvsimChild child({"--tcp", "0", "--usb-bus", bus});
    ASSERT_TRUE(child.WaitForOut("qvsim: ready", 5s)) << child.err();
    const int port = child.TcpPort();
    ASSERT_NE(port, 0) << child.out();

    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(tcp, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The parameters are 0x0858 = 2136 and 0x04B0 = 1200, low byte first: a request for a
    // 1200-sample frame. Over TCP the first byte is 0x55, set below.
    auto frame = test::Req(0, 1, 22, {0x58, 0x08, 0xB0, 0x04, 0x14});
    frame[0] = 0x55;
    std::vector<std::uint8_t> burst;
    // Each answer is a header byte and 1200 samples, so 10000 requests would ask for about 12 MB
    // that this client never reads. That is meant to fill the socket buffers and leave the server
    // unable to send.
    for (int i = 0; i < 10000; ++i) burst.insert(burst.end(), frame.begin(), frame.end());
    ::send(tcp, burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT);

    auto client = platform::MakeSimUsbBus(bus);
    const auto list = client->ListInterfaces(platform::UsbInterfaceClass::Instrument);
    ASSERT_EQ(list.size(), 1u);
    auto device = client->Open(list[0].path);
    ASSERT_TRUE(device);
    // The read blocks for up to 60 s, so it needs its own thread. Its result does not matter; it
    // only has to be pending when the signal arrives.
    std::thread reader([&] {
        std::uint8_t buf[64];
        device->BulkRead(buf, 64, 60000);
    });
    // Gives both clients time to get stuck; a signal sent at once could find qvsim still idle.
    std::this_thread::sleep_for(300ms);

    const auto t0 = std::chrono::steady_clock::now();
    child.Signal(SIGTERM);
    // The limit is wider than the one second checked below, so a slow stop is reported with the
    // time it took.
    const ChildResult result = child.Finish(5s);
    const auto took = std::chrono::steady_clock::now() - t0;
    // EXPECT and not ASSERT from here to the join: returning early would destroy a joinable
    // thread, and that terminates the whole test program.
    EXPECT_FALSE(result.timedOut);
    EXPECT_LT(took, 1s);
    EXPECT_EQ(result.exitStatus, 0);
    // Joined only after qvsim has ended, since its going away is what releases the pending read
    // early.
    reader.join();
    ::close(tcp);
}

TEST(QvsimProgram, ASecondQvsimOnTheSameBusIsRefused) {
    const std::string bus = BusPath("twice");
    QvsimChild first({"--usb-bus", bus});
    // The first must be serving before the second starts, or the two would race for the path and
    // either could win.
    ASSERT_TRUE(first.WaitForOut("qvsim: ready", 5s)) << first.err();

    QvsimChild second({"--usb-bus", bus});
    const ChildResult refused = second.Finish(5s);
    ASSERT_FALSE(refused.timedOut);
    // A bus already in use exits with 1, which tells it apart from the 2 of a bad command line.
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("is serving " + bus), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("qvsim: ready"), std::string::npos);
    // The first is still reachable under its path.
    EXPECT_EQ(platform::MakeSimUsbBus(bus)->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 1u);

    first.Signal(SIGTERM);
    ASSERT_FALSE(first.Finish(5s).timedOut);
}

}  // namespace
}  // namespace qv::sim
