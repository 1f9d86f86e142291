// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A USB open that gives no device says why, in each backend.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "qv/platform/fake_usb_bus.h"
#include "qv/platform/usb_backends.h"
#include "qv/platform/usb_sim_bus.h"
#include "tcp_test_peer.h"

namespace qv::platform {
namespace {

// What the bus says about an address that reaches no simulator, in a
// listing and in an open.
void ExpectUnreachable(const std::string& address, const std::string& why) {
    // A bus comes back even for an address that cannot work; the failure shows only when it is
    // used. The listing runs first, so WhyUnreachable below tells what that listing met.
    const auto bus = MakeSimUsbBus(address);
    EXPECT_TRUE(bus->ListInterfaces(UsbInterfaceClass::Instrument).empty()) << address;
    const std::string expected = "QV_USB_SIM names " + address + ", " + why;
    EXPECT_EQ(bus->WhyUnreachable(), expected);
    UsbOpenFailure failure;
    // The path is well formed, so the reason has to come from the address, and its text must equal
    // the one the listing left.
    EXPECT_EQ(bus->Open("usb#vid_0483&pid_7a10#bus1-port1#if0", &failure), nullptr);
    EXPECT_EQ(failure.status, Status::Unreachable);
    EXPECT_EQ(failure.detail, expected);
}

TEST(SimBusUnreachable, TcpAddressesOfAWrongFormAreRefusedWithTheFormToUse) {
    const char* const noPort = "which has no port 1..65535 at its end (tcp:HOST:PORT or tcp:PORT)";
    const char* const noHost =
        "which has no IPv4 address before the port (four numbers with dots, like 127.0.0.1, or localhost)";
    // Near misses on both sides of the rules: 65536 is one above the highest port, "50 25" has a
    // space among its digits, and the hosts have five or three numbers where four are needed.
    // "tcp::5025" has an empty host and is not taken for the short form tcp:PORT.
    const struct {
        const char* address;
        const char* why;
    } cases[] = {
        {"tcp:", noPort},
        {"tcp:0", noPort},  // a client needs the port qvsim printed
        {"tcp:127.0.0.1:", noPort},
        {"tcp:127.0.0.1:65536", noPort},
        {"tcp:127.0.0.1:50 25", noPort},
        {"tcp:qvsim.local:5025", noHost},
        {"tcp:127.0.0.1.1:5025", noHost},
        {"tcp:127.0.0:5025", noHost},
        {"tcp::5025", noHost},
    };
    for (const auto& c : cases) ExpectUnreachable(c.address, c.why);
}

TEST(SimBusUnreachable, ATcpPortNobodyListensOnIsSaidSo) {
    test::LoopbackPort closed(false);
    ASSERT_NE(closed.port(), 0);
    // The same closed port in each accepted form. A form that failed to parse would give one of
    // the reasons about the form, so this answer shows that the connect was tried.
    ExpectUnreachable("tcp:127.0.0.1:" + std::to_string(closed.port()), "where nobody is listening");
    ExpectUnreachable("tcp:localhost:" + std::to_string(closed.port()), "where nobody is listening");
    ExpectUnreachable("tcp:" + std::to_string(closed.port()), "where nobody is listening");
}

#ifdef _WIN32
TEST(SimBusUnreachable, APathIsRefusedOnWindowsWithTheTcpFormToUse) {
    ExpectUnreachable("C:\\temp\\qvsim.sock",
                      "a socket path, which Windows programs cannot use: give tcp:HOST:PORT (qvsim --usb-bus tcp:PORT)");
}
#else

// One state of a socket path and the reason expected for it. The name ends the file name and also
// becomes the test name, so it must be unique and hold only letters, digits and underscores.
struct SimSocketCase {
    const char* name;
    // Puts something (or nothing) at `path`.
    std::function<void(const std::string& path)> prepare;
    const char* why;
};

// Instantiated as Sockets/SimBusUnreachable, which keeps it apart from the plain tests of the
// suite SimBusUnreachable; GoogleTest does not allow two fixture classes in one suite.
class SimBusUnreachable : public ::testing::TestWithParam<SimSocketCase> {};

TEST_P(SimBusUnreachable, OpenAndListingSayWhatIsWrongWithTheSocket) {
    const SimSocketCase& c = GetParam();
    const std::string path = ::testing::TempDir() + "qv-reason-" + c.name;
    // A file left by an interrupted run would make the "missing" case find something and the bind
    // of the "abandoned" case fail.
    std::remove(path.c_str());
    c.prepare(path);
    ExpectUnreachable(path, c.why);
    std::remove(path.c_str());
}

void Nothing(const std::string&) {}

void RegularFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    // ASSERT_NE returns from this helper alone; the failure is recorded, but the calling test goes
    // on.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// A socket file left behind by a server that has gone.
void AbandonedSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes size() + 1 bytes to include the terminating
    // zero.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // bind creates the socket file. There is no listen, and close does not remove the file, so a
    // later connect finds a socket that refuses it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, SimBusUnreachable,
    ::testing::Values(SimSocketCase{"missing", Nothing, "which cannot be found (No such file or directory)"},
                      SimSocketCase{"file", RegularFile, "which is not a socket"},
                      SimSocketCase{"abandoned", AbandonedSocket, "where nobody is listening"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimBusUnreachable, EmptyPathIsNoSocketPath) {
    const auto bus = MakeSimUsbBus("");
    UsbOpenFailure why;
    // "x" is no interface path, yet the answer is about the address: an unusable address comes
    // before any question of which interface exists.
    EXPECT_EQ(bus->Open("x", &why), nullptr);
    EXPECT_EQ(why.status, Status::Unreachable);
    EXPECT_EQ(why.detail, "QV_USB_SIM names , which is no usable socket path");
}
#endif

TEST(FakeUsbBus, RefusedOpensCarryTheScriptedReasonUntilAccepted) {
    FakeUsbBus bus;
    auto dev = bus.Add("a");
    dev->RefuseOpens(Status::Permission, "LIBUSB_ERROR_ACCESS from libusb_open");
    UsbOpenFailure why;
    EXPECT_EQ(bus.Open("a", &why), nullptr);
    EXPECT_EQ(why.status, Status::Permission);
    EXPECT_EQ(why.detail, "LIBUSB_ERROR_ACCESS from libusb_open");
    // A refused open is not counted as an open.
    EXPECT_EQ(dev->Opens(), 0);
    // `why` still holds the previous refusal, so this also shows that a failing open overwrites
    // it.
    EXPECT_EQ(bus.Open("b", &why), nullptr);
    EXPECT_EQ(why.status, Status::NoDevice);
    dev->AcceptOpens();
    EXPECT_NE(bus.Open("a"), nullptr);
    // A refusal belongs to its device and leaves the bus itself reachable.
    EXPECT_TRUE(bus.WhyUnreachable().empty());
}

#ifndef _WIN32
TEST(LibusbBus, AnOpenOfAnAbsentPathSaysWhy) {
    UsbOpenFailure why;
    EXPECT_EQ(LibusbBus().Open("usb#vid_0483&pid_7a10#bus99-port9#if0", &why), nullptr);
    // Without USB in the machine libusb may not start at all; either way a reason comes back.
    if (LibusbBus().WhyUnreachable().empty()) {
        EXPECT_EQ(why.status, Status::NoDevice);
        EXPECT_EQ(why.detail, "no such interface present");
    } else {
        // When libusb cannot start, the open passes on the bus's own reason, so both ways of
        // asking give the same text.
        EXPECT_EQ(why.status, Status::Unreachable);
        EXPECT_EQ(why.detail, LibusbBus().WhyUnreachable());
    }
}
#endif

}  // namespace
}  // namespace qv::platform
