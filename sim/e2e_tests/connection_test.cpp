// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Finding and reaching the simulated instruments through the connection exports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "QVHardDll.h"
#include "sim_world.h"

namespace qv::sim::e2e {
namespace {

std::string DevPath(std::uint16_t slot) {
    char path[512];
    std::memset(path, 'x', sizeof path);
    const int32_t n = dsoGetDevPath(slot, path);
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(path));
    return path;
}

// The second run of the suite does reach the bus over TCP, not the socket again.
TEST(Connection, TheLibraryIsPointedAtTheBusOverTheTransportTheRunAsksFor) {
    SimWorld::Get();
    const char* address = std::getenv("QV_USB_SIM");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(std::string(address).rfind("tcp:127.0.0.1:", 0) == 0, SimWorld::BusOverTcp()) << address;
    ASSERT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
}

// Slot k takes device k: qvsim prints its instruments in that order.
TEST(Connection, UsbSlotsTakeTheVirtualInstrumentsInTurn) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    world.bus().Plug(kSpareDevice);
    ASSERT_EQ(dsoQVDeviceConnect(0), 1);
    ASSERT_EQ(dsoQVDeviceConnect(1), 1);
    EXPECT_EQ(DevPath(0), world.bus().PathOf(0));
    EXPECT_EQ(DevPath(1), world.bus().PathOf(1));
    EXPECT_EQ(dsoQVDeviceConnect(2), 0);
    EXPECT_EQ(DevPath(2), "");
    // Leave no slot holding instrument 0's path: a new plug gives it a new one.
    world.bus().Plug(kUsbSlotDevice);
    world.Reset();
}

TEST(Connection, ReplugIsFoundUnderItsNewPath) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    ASSERT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
    const std::string before = DevPath(kUsbSlot);
    ASSERT_TRUE(world.bus().Unplug(kUsbSlotDevice));
    const std::string after = world.bus().Plug(kUsbSlotDevice);
    ASSERT_NE(before, after);
    // The next open fails on the old path, searches again and succeeds.
    EXPECT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
    EXPECT_EQ(DevPath(kUsbSlot), after);
}

TEST(Connection, UnpluggedInstrumentIsNotFound) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    ASSERT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
    world.bus().Unplug(kUsbSlotDevice);
    EXPECT_EQ(dsoQVDeviceConnect(kUsbSlot), 0);
    EXPECT_EQ(DevPath(kUsbSlot), "");
    world.Reset();
    EXPECT_EQ(dsoQVDeviceConnect(kUsbSlot), 1);
}

TEST(Connection, TcpConnectsToTheSimulator) {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    // A slot with no address never connects; one pointed at the simulator does.
    ASSERT_EQ(dsoQVConnectType(9, 1, 1), 1);
    EXPECT_EQ(dsoQVDeviceConnect(9), 0);
    ASSERT_EQ(dsoQVConnectType(kTcpSlot, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kTcpSlot, 0x7F000001u, world.tcpPort()), 1);
    EXPECT_EQ(dsoQVDeviceConnect(kTcpSlot), 1);
    EXPECT_EQ(dsoQVConnectType(kTcpSlot, 0, 0), 1);
}

}  // namespace
}  // namespace qv::sim::e2e
