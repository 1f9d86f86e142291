// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The bus's root hub as the kernel shows it (sysfs "usb1", node
// /dev/bus/usb/001/001): a high-speed hub whose ports are the test bed's
// device slots. Endpoint 0 answers the standard requests and the hub
// class's own: its hub descriptor, the hub's status and each port's
// (connected and enabled while a device is plugged there).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "qv/sim/usb_standard_requests.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::usbfs {

class RootHubDevice final : public sim::VirtualUsbDevice {
public:
    static constexpr unsigned kPorts = 12;
    // Whether a device is plugged at `port` (counted from 1).
    using PortConnected = std::function<bool(unsigned port)>;

    explicit RootHubDevice(PortConnected connected);

    // Never on the simulator's own bus: the class only chooses a listing there.
    platform::usbsim::WireClass Class() const override { return platform::usbsim::WireClass::Instrument; }
    std::string PathStem() const override { return "vid_1d6b&pid_0002#root"; }
    std::string Description() const override { return kProduct; }
    std::string StringDescriptor(std::uint8_t index) override;
    // A hub's only data endpoint is its interrupt IN; nothing changes on it here.
    sim::BusStatus BulkWrite(sim::BusClient, const std::uint8_t*, std::size_t, std::size_t* written) override;
    sim::BusStatus BulkRead(sim::BusClient, std::size_t, unsigned, std::vector<std::uint8_t>* data) override;
    sim::BusStatus Control(const sim::ControlSetup& setup, unsigned timeoutMs, std::vector<std::uint8_t>* data) override;
    void Unplugged() override {}
    void Plugged() override {}

    std::vector<std::uint8_t> Descriptors() const;
    static constexpr const char* kManufacturer = "Linux usbfs-testbed hcd";
    static constexpr const char* kProduct = "Emulated USB 2.0 root hub";
    static constexpr const char* kSerial = "0000:00:14.0";

private:
    sim::BusStatus HubRequest(const sim::ControlSetup& setup, std::vector<std::uint8_t>* data);

    PortConnected connected_;
    std::mutex mutex_;
    sim::UsbStandardRequests standard_;
};

}  // namespace qv::usbfs
