// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "sim_world.h"

#include <unistd.h>

#include <cstdlib>

#include "QVHardDll.h"
#include "qv/portable/environment.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::sim::e2e {

namespace {

// Never destroyed: the library's slots may still point at the simulator while
// static objects are torn down. Its servers stop after the last test instead.
SimWorld* g_world = nullptr;

class StopSimulatorAfterTheTests : public ::testing::Environment {
public:
    void TearDown() override {
        // The pointer is still null when no test that ran called SimWorld::Get(), for example
        // under a test filter.
        if (g_world != nullptr) g_world->StopServers();
    }
};

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it, so this pointer must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_stopAfterTests =
    ::testing::AddGlobalTestEnvironment(new StopSimulatorAfterTheTests);

}  // namespace

SimWorld& SimWorld::Get() {
    // The constructor sets QV_USB_SIM, so a test has to come through here before its first call to
    // an export that uses the bus.
    if (g_world == nullptr) g_world = new SimWorld();
    return *g_world;
}

void SimWorld::StopServers() {
    bus_->Stop();
    tcp_->Stop();
}

bool SimWorld::BusOverTcp() {
#ifdef _WIN32
    return true;
#else
    const char* transport = std::getenv("QV_E2E_BUS");
    // Only the exact value "tcp" selects TCP. An unset variable or other text means the
    // Unix-domain socket.
    return transport != nullptr && std::string(transport) == "tcp";
#endif
}

SimWorld::SimWorld() {
    // The process id keeps test processes that run side by side off each other's socket.
    socketPath_ = BusOverTcp() ? "tcp:0" : ::testing::TempDir() + "qvsim-e2e-" + std::to_string(::getpid()) + ".sock";
    bus_ = std::make_unique<VirtualUsbBus>(socketPath_);
    for (int i = 0; i < 2; ++i) {
        const std::string serial = "E2E-USB-" + std::to_string(i);
        // The hosts are shared with the bus devices, so a test can still look into an instrument
        // after it was unplugged.
        usbHosts_.push_back(std::make_shared<InstrumentHost>(DefaultInstrumentState(), FaultPlan{}, serial));
        bus_->AddDevice(std::make_shared<InstrumentUsbDevice>(usbHosts_.back()), i == kUsbSlotDevice);
    }
    std::string error;
    if (!bus_->Start(&error)) ADD_FAILURE() << error;
    // Before the library's first USB call: it chooses its bus once.
    qv::portable::SetEnvironment("QV_USB_SIM", bus_->ClientAddress());

    // Port 0 lets the system pick a free port, which tests learn through tcpPort().
    tcpHost_ = std::make_shared<InstrumentHost>(DefaultInstrumentState(), FaultPlan{}, "E2E-TCP");
    tcp_ = std::make_unique<TcpServer>(tcpHost_, "127.0.0.1", 0);
    if (!tcp_->Start(&error)) ADD_FAILURE() << error;
    Reset();
}

void SimWorld::Reset() {
    auto reset = [](InstrumentHost& h) {
        h.SetFaults(FaultPlan{});
        h.With([&](Instrument& m) {
            InstrumentState s = DefaultInstrumentState();
            // The default state does not carry the host's name, and the identity test compares the
            // two.
            s.serial = h.name();
            m = Instrument(s);
        });
    };
    for (std::size_t i = 0; i < usbHosts_.size(); ++i) reset(*usbHosts_[i]);
    // Plugs only when the device is out, so an instrument that stayed plugged keeps its path over
    // a reset.
    if (bus_->PathOf(kUsbSlotDevice).empty()) bus_->Plug(kUsbSlotDevice);
    if (!bus_->PathOf(kSpareDevice).empty()) bus_->Unplug(kSpareDevice);
    reset(*tcpHost_);
}

void OverBothLinks::SetUp() {
    SimWorld& world = SimWorld::Get();
    world.Reset();
    if (GetParam() == Link::Tcp) {
        ASSERT_EQ(dsoQVConnectType(kTcpSlot, 1, 1), 1);
        ASSERT_EQ(dsoQVSetNetinfo(kTcpSlot, 0x7F000001u, world.tcpPort()), 1);
    }
    ASSERT_EQ(dsoQVDeviceConnect(slot()), 1);
}

// Only the arrival of the answer matters, so the returned value is dropped.
void OverBothLinks::Settle() { dsoQVSetYTFormat(slot(), 0, 0); }

InstrumentHost& OverBothLinks::host() {
    SimWorld& world = SimWorld::Get();
    return GetParam() == Link::Usb ? *world.usbHost(kUsbSlotDevice) : *world.tcpHost();
}

}  // namespace qv::sim::e2e
