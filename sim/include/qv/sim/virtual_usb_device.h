// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A device on the simulator's virtual USB bus. The bus (usb_bus_server.h)
// owns plugging, paths and handles; a device only answers transfers.
// The simulated instrument is one kind; a boot loader in DFU mode can be
// another (it answers control transfers instead of bulk ones).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qv/platform/usb_sim_protocol.h"
#include "qv/sim/usb_control_setup.h"
#include "qv/sim/instrument_host.h"
#include "qv/sim/instrument_usb_descriptors.h"
#include "qv/sim/usb_standard_requests.h"

namespace qv::sim {

// One connection to the bus, that is one host program. Each has its own view
// of a device's IN endpoint: what the device answers to one program is never
// read by another.
using BusClient = std::uint64_t;

class VirtualUsbDevice {
public:
    virtual ~VirtualUsbDevice() = default;

    virtual platform::usbsim::WireClass Class() const = 0;
    // The device part of its interface path: VID/PID in lower-case hex and a
    // serial text, e.g. "vid_0483&pid_7a10#QVSIM-000001".
    virtual std::string PathStem() const = 0;
    virtual std::string Description() const = 0;
    virtual std::string StringDescriptor(std::uint8_t index) = 0;

    virtual BusStatus BulkWrite(BusClient client, const std::uint8_t* data, std::size_t length,
                                std::size_t* written) = 0;
    // Waits at most timeoutMs for data for `client`; at most `length` bytes
    // of one packet.
    virtual BusStatus BulkRead(BusClient client, std::size_t length, unsigned timeoutMs,
                               std::vector<std::uint8_t>* data) = 0;
    // `data` holds the OUT data stage on entry and the IN data stage on return.
    virtual BusStatus Control(const ControlSetup& setup, unsigned timeoutMs, std::vector<std::uint8_t>* data) = 0;

    // The device left the bus (wakes any waiting read) or came back (fresh
    // endpoints, nothing pending).
    virtual void Unplugged() = 0;
    virtual void Plugged() = 0;
    // The client has left the bus: what the device kept for it goes with it.
    virtual void ClientLeft(BusClient) {}
    // A reset on the bus (the host's port reset): the device's USB state
    // starts again, it stays on the bus.
    virtual void BusReset() {}

    // Set by the bus: lets the device take itself off the bus (fault injection).
    void SetSelfUnplug(std::function<void()> unplug) { selfUnplug_ = std::move(unplug); }

protected:
    void UnplugSelf() {
        if (selfUnplug_) selfUnplug_();
    }

private:
    std::function<void()> selfUnplug_;
};

// The simulated instrument on the bus: every bulk OUT chunk is one request,
// every answer is queued on the IN endpoint in packets of up to 64 bytes,
// for the client that asked. A client's queue is bounded: answers it never
// reads make room for newer ones (the oldest go first). Endpoint 0 answers
// the standard requests (usb_standard_requests.h); its vendor interface
// takes no other control request.
class InstrumentUsbDevice : public VirtualUsbDevice {
public:
    explicit InstrumentUsbDevice(std::shared_ptr<InstrumentHost> host, const InstrumentInterfaceShape& shape = {});

    platform::usbsim::WireClass Class() const override { return platform::usbsim::WireClass::Instrument; }
    std::string PathStem() const override;
    std::string Description() const override;
    std::string StringDescriptor(std::uint8_t index) override;
    BusStatus BulkWrite(BusClient client, const std::uint8_t* data, std::size_t length,
                        std::size_t* written) override;
    BusStatus BulkRead(BusClient client, std::size_t length, unsigned timeoutMs,
                       std::vector<std::uint8_t>* data) override;
    BusStatus Control(const ControlSetup& setup, unsigned timeoutMs, std::vector<std::uint8_t>* data) override;
    void Unplugged() override;
    void Plugged() override;
    void ClientLeft(BusClient client) override;
    // Pending answers go; the standard requests' state starts again.
    void BusReset() override;

    InstrumentHost& host() { return *host_; }

    // Packets kept for one client that has not read them.
    static constexpr std::size_t kMaxPendingPackets = 64;
    // Packets waiting, for all clients together (tests).
    std::size_t PendingPackets();

private:
    using Clock = std::chrono::steady_clock;
    struct Packet {
        std::vector<std::uint8_t> bytes;
        Clock::time_point ready;
    };
    // Counts a transfer; true when the plan says the device leaves now.
    bool CountTransfer();

    std::shared_ptr<InstrumentHost> host_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<BusClient, std::deque<Packet>> pending_;
    UsbStandardRequests standard_;
    bool gone_ = false;
};

}  // namespace qv::sim
