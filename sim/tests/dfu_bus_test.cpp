// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The boot loader on the virtual bus beside its instrument, reached through
// the simulator backend of the USB seam: DFU mode in, a programming run, and
// the instrument back with a new path and the image's version.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "qv/platform/usb_sim_bus.h"
#include "qv/sim/dfu_arm_version.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/dfu_mode_switch.h"
#include "qv/sim/usb_bus_server.h"

namespace qv::sim {
namespace {

using platform::UsbControlSetup;
using platform::UsbInterfaceClass;
using PlatformStatus = platform::Status;

// Runs the boot loader and its instrument on one virtual bus and reaches them as a client through
// a socket. The fixture puts both devices on the bus, starts it and connects the client. The test
// then switches to DFU mode, programs a small image, leaves, and checks that the instrument
// returns with the version found in that image. The two helpers speak the DFU requests directly
// through the platform's device handle.
constexpr int kInstrument = 0;

// Each test gets its own bus, instrument and client. The InstrumentHost is shared between the
// instrument device, the boot loader and the test, so the test can read the version after the
// programming run.
struct BootLoaderOnBus : ::testing::Test {
    void SetUp() override {
        // The process id keeps test processes that run at the same time from using the same socket
        // path.
        path = ::testing::TempDir() + "qvsim-dfu-bus-" + std::to_string(::getpid()) + ".sock";
        bus = std::make_unique<VirtualUsbBus>(path);
        InstrumentState state = DefaultInstrumentState();
        state.armVersion = "2024061501";
        state.serial = "UNIT-0";
        host = std::make_shared<InstrumentHost>(state, FaultPlan{}, "UNIT-0");
        // The instrument is added first, which gives it the index held in kInstrument. The boot
        // loader's index is returned by the call that adds it.
        bus->AddDevice(std::make_shared<InstrumentUsbDevice>(host));

        DfuBootloaderOptions options;
        options.pollTimes = DfuPollTimes{1, 1, 0};
        bootLoader = AddBootLoaderBehind(*bus, kInstrument, host, std::move(options));
        std::string error;
        ASSERT_TRUE(bus->Start(&error)) << error;
        client = platform::MakeSimUsbBus(path);
    }
    void TearDown() override {
        // The client goes before the bus it is connected to. This also works when SetUp failed
        // before creating the client, since resetting an empty pointer does nothing.
        client.reset();
        bus->Stop();
    }

    std::string path;
    std::unique_ptr<VirtualUsbBus> bus;
    std::shared_ptr<InstrumentHost> host;
    int bootLoader = -1;
    std::unique_ptr<platform::UsbBus> client;
};

// Takes the data by value because Control wants a writable buffer. An empty vector gives the
// zero-length download that ends a programming run.
PlatformStatus Download(platform::UsbDevice& d, std::uint16_t block, std::vector<std::uint8_t> data) {
    const UsbControlSetup setup{dfu::kClassOut, static_cast<std::uint8_t>(dfu::Request::Dnload), block, 0};
    return d.Control(setup, data.data(), static_cast<std::uint16_t>(data.size()), 1000).status;
}

// GETSTATUS until the device is no longer busy; the state byte, or -1.
int SettledState(platform::UsbDevice& d) {
    const UsbControlSetup setup{dfu::kClassIn, static_cast<std::uint8_t>(dfu::Request::GetStatus), 0, 0};
    for (int i = 0; i < 200; ++i) {
        std::uint8_t reply[6] = {};
        if (!d.Control(setup, reply, 6, 1000).ok()) return -1;
        // Byte 4 is the state and byte 0 the status, which is not looked at: a DFU error shows as
        // a state other than the expected one.
        if (reply[4] != static_cast<std::uint8_t>(dfu::State::DnBusy)) return reply[4];
        // The poll time is three bytes, low byte first: 0xF4, 0x01, 0x00 would be 500 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(reply[1] | reply[2] << 8 | reply[3] << 16));
    }
    return -1;
}

TEST_F(BootLoaderOnBus, ProgrammingRunBringsTheInstrumentBackWithTheImageVersion) {
    ASSERT_TRUE(client->ListInterfaces(UsbInterfaceClass::Dfu).empty());
    const std::string instrumentPath = bus->PathOf(kInstrument);

    // What the key press does on a real instrument.
    EnterDfuMode(*bus, kInstrument, bootLoader);
    const auto dfuDevices = client->ListInterfaces(UsbInterfaceClass::Dfu);
    ASSERT_EQ(dfuDevices.size(), 1u);
    EXPECT_NE(dfuDevices[0].path.find("vid_0483&pid_df11#UNIT-0"), std::string::npos);
    EXPECT_TRUE(client->ListInterfaces(UsbInterfaceClass::Instrument).empty());

    auto d = client->Open(dfuDevices[0].path);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->StringDescriptor(DfuBootloaderDevice::kFirstLayoutString),
              "@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg");

    const std::uint8_t idle = static_cast<std::uint8_t>(dfu::State::DnloadIdle);
    // The address follows the command byte in little-endian order, so 00 00 00 08 is 0x08000000.
    ASSERT_EQ(Download(*d, 0, {dfu::kCmdErase, 0x00, 0x00, 0x00, 0x08}), PlatformStatus::Ok);
    ASSERT_EQ(SettledState(*d), idle);
    ASSERT_EQ(Download(*d, 0, {dfu::kCmdSetAddress, 0x00, 0x00, 0x00, 0x08}), PlatformStatus::Ok);
    ASSERT_EQ(SettledState(*d), idle);
    // These 40 characters fit in one block. The marker starts at byte 15, so the version must be
    // found by searching for it.
    const std::string image = "vector table...QVARMVER2026121501...code";
    ASSERT_EQ(Download(*d, 2, {image.begin(), image.end()}), PlatformStatus::Ok);
    ASSERT_EQ(SettledState(*d), idle);

    ASSERT_EQ(Download(*d, 0, {}), PlatformStatus::Ok);
    EXPECT_EQ(SettledState(*d), static_cast<int>(dfu::State::Manifest));

    EXPECT_TRUE(client->ListInterfaces(UsbInterfaceClass::Dfu).empty());
    const auto instruments = client->ListInterfaces(UsbInterfaceClass::Instrument);
    ASSERT_EQ(instruments.size(), 1u);
    // The returning instrument must have a new path, so a client cannot go on using the old one
    // and has to list the interfaces again.
    EXPECT_NE(instruments[0].path, instrumentPath);
    EXPECT_EQ(host->With([](Instrument& m) { return m.state().armVersion; }), "2026121501");
    // The boot loader's handle died with it.
    EXPECT_EQ(Download(*d, 0, {}), PlatformStatus::Disconnected);
}

}  // namespace
}  // namespace qv::sim
