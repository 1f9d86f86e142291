// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvsim's boot loader options, through the built program: the real timing
// profile and the faults of real ROM boot loaders reach the boot loader it
// puts on the bus.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>

#include "qv/platform/usb_sim_bus.h"
#include "qv/sim/dfu_wire.h"
#include "qv/testing/qvsim_child.h"

namespace qv::sim {
namespace {

using namespace std::chrono_literals;
using platform::UsbControlSetup;
using qv::test::ChildResult;
using qv::test::QvsimChild;

// Starts the real qvsim as a child process and checks its boot loader options from outside. The
// first test passes bad combinations and expects a message and a failing exit. The other switches
// a running qvsim to DFU mode by signal, opens the device over the simulated bus and sends raw
// control requests. Its order matters: ready, signal, DFU mode, and only then the device list.
TEST(QvsimDfuOptions, AreCheckedLikeEveryOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // Three kinds of mistake: a value outside the allowed set, an option given without the --dfu
    // it depends on, and a value for an option that takes none.
    const Case cases[] = {
        {{"--usb-bus=x", "--dfu", "--dfu-timing=slow"}, "bad value for --dfu-timing: 'slow' (fast or real)"},
        {{"--usb-bus=x", "--dfu-busy-stalls", "2"}, "--dfu-busy-stalls needs --dfu"},
        {{"--usb-bus=x", "--dfu", "--dfu-reset-at-manifest=1"}, "option --dfu-reset-at-manifest takes no value"},
    };
    for (const Case& c : cases) {
        QvsimChild child(c.arguments);
        const ChildResult result = child.Finish(5s);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

// SIGUSR1 asks qvsim for DFU mode; Windows has no such signal.
#ifndef _WIN32
TEST(QvsimDfuOptions, RealTimingWithAShortPollTimeAndStallsWhileBusy) {
    // The process id in the socket name keeps test processes running at the same time off each
    // other's bus.
    const std::string bus = ::testing::TempDir() + "qvsim-dfu-options-" + std::to_string(::getpid()) + ".sock";
    QvsimChild child({"--usb-bus", bus, "--dfu", "--dfu-timing", "real", "--dfu-poll-ms", "50", "--dfu-busy-stalls",
                      "2"});
    ASSERT_TRUE(child.WaitForOut("qvsim: ready", 5s)) << child.err();
    // Signalled only after the ready line: until a process installs a handler, SIGUSR1 ends it by
    // default.
    child.Signal(SIGUSR1);
    ASSERT_TRUE(child.WaitForOut("qvsim: dfu mode", 5s)) << child.err();
    const auto client = platform::MakeSimUsbBus(bus);
    const auto devices = client->ListInterfaces(platform::UsbInterfaceClass::Dfu);
    ASSERT_EQ(devices.size(), 1u);
    const auto device = client->Open(devices[0].path);
    ASSERT_TRUE(device);

    // The address follows the command byte low byte first, so these four bytes are 0x08000000, the
    // first sector.
    std::uint8_t erase[] = {dfu::kCmdErase, 0x00, 0x00, 0x00, 0x08};  // a 16 KiB sector: 250 ms
    const UsbControlSetup download{dfu::kClassOut, static_cast<std::uint8_t>(dfu::Request::Dnload), 0, 0};
    ASSERT_TRUE(device->Control(download, erase, sizeof erase, 1000).ok());
    const UsbControlSetup getStatus{dfu::kClassIn, static_cast<std::uint8_t>(dfu::Request::GetStatus), 0, 0};
    std::uint8_t reply[6] = {};
    ASSERT_TRUE(device->Control(getStatus, reply, 6, 1000).ok());
    EXPECT_EQ(reply[4], static_cast<std::uint8_t>(dfu::State::DnBusy));
    // Byte 1 is the low byte of the 24-bit poll time. The 50 comes from --dfu-poll-ms and is
    // shorter than the erase, so a host that waits just this long finds the device still busy.
    EXPECT_EQ(reply[1], 50);
    // --dfu-busy-stalls 2 makes the two status requests after the first busy answer stall. The
    // third is answered again and still reports busy, as the requests follow each other without
    // waiting out the erase.
    EXPECT_EQ(device->Control(getStatus, reply, 6, 1000).status, platform::Status::Stall);
    EXPECT_EQ(device->Control(getStatus, reply, 6, 1000).status, platform::Status::Stall);
    ASSERT_TRUE(device->Control(getStatus, reply, 6, 1000).ok());
    EXPECT_EQ(reply[4], static_cast<std::uint8_t>(dfu::State::DnBusy));

    child.Signal(SIGTERM);
    EXPECT_EQ(child.Finish(5s).exitStatus, 0);
}
#endif

}  // namespace
}  // namespace qv::sim
