// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator as the end-to-end tests meet it: one virtual USB bus and one
// TCP instrument per test process, started on first use, and
// libQVHardDll.so pointed at them through its public exports only
// (QV_USB_SIM for the bus, dsoQVConnectType + dsoQVSetNetinfo for TCP). The
// bus is served on a Unix-domain socket, or over TCP (BusOverTcp()).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qv/sim/instrument_host.h"
#include "qv/sim/tcp_server.h"
#include "qv/sim/usb_bus_server.h"

namespace qv::sim::e2e {

// The bus carries instrument 0, reached through USB slot 0, and instrument 1,
// unplugged unless a test plugs it (tests in one process share the library's
// slots, so a second instrument on the bus could take slot 0 over). Slot 7 is
// the TCP slot.
inline constexpr std::uint16_t kUsbSlot = 0;
inline constexpr int kUsbSlotDevice = 0;
inline constexpr int kSpareDevice = 1;
inline constexpr std::uint16_t kTcpSlot = 7;

class SimWorld {
public:
    static SimWorld& Get();
    // Whether the bus is served over TCP: on Linux the suite runs twice, the
    // second time with QV_E2E_BUS=tcp; Windows has no Unix-domain sockets.
    static bool BusOverTcp();

    VirtualUsbBus& bus() { return *bus_; }
    std::shared_ptr<InstrumentHost> usbHost(int number) { return usbHosts_.at(static_cast<std::size_t>(number)); }
    std::shared_ptr<InstrumentHost> tcpHost() { return tcpHost_; }
    std::uint16_t tcpPort() const { return tcp_->port(); }

    // Every instrument back to its defaults, no faults; instrument 0 plugged
    // in, the spare one out.
    void Reset();

    // Stops both servers and waits for their threads (after the last test).
    void StopServers();

private:
    SimWorld();
    std::string socketPath_;
    std::unique_ptr<VirtualUsbBus> bus_;
    std::vector<std::shared_ptr<InstrumentHost>> usbHosts_;
    std::shared_ptr<InstrumentHost> tcpHost_;
    std::unique_ptr<TcpServer> tcp_;
};

enum class Link { Usb, Tcp };

inline std::string LinkName(const ::testing::TestParamInfo<Link>& info) {
    return info.param == Link::Usb ? "Usb" : "Tcp";
}

// A test run once over the virtual bus and once over TCP, on a connected slot.
class OverBothLinks : public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override;
    std::uint16_t slot() const { return GetParam() == Link::Usb ? kUsbSlot : kTcpSlot; }
    InstrumentHost& host();
    // Returns once the instrument has served every request sent so far: set
    // commands get no answer, so over TCP they may still be in flight when the
    // export returns. A query answered means everything before it was served.
    void Settle();
    // Runs f on the instrument behind the slot.
    template <typename F>
    auto OnInstrument(F&& f) {
        return host().With(std::forward<F>(f));
    }
};

}  // namespace qv::sim::e2e
