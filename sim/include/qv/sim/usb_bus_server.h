// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator's virtual USB bus, served on a Unix-domain socket or a TCP
// port (the forms of qv/platform/usb_sim_endpoint.h) with the framing of
// qv/platform/usb_sim_protocol.h. Devices can be unplugged and
// plugged back at run time; a device plugged back gets a new interface path
// (as a real one does on another port), and handles opened before are dead.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "qv/platform/socket.h"
#include "qv/platform/usb_sim_endpoint.h"
#include "qv/sim/connection_threads.h"
#include "qv/sim/socket_path.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::sim {

class VirtualUsbBus {
public:
    // `address`: a socket path, tcp:PORT (on 127.0.0.1) or tcp:HOST:PORT;
    // port 0 picks a free one.
    explicit VirtualUsbBus(std::string address);
    ~VirtualUsbBus();
    VirtualUsbBus(const VirtualUsbBus&) = delete;
    VirtualUsbBus& operator=(const VirtualUsbBus&) = delete;

    // Adds a device, plugged in or not; returns its device number (0, 1, ...).
    // (An instrument and its boot loader in DFU mode are two devices of which
    // one is plugged at a time.)
    int AddDevice(std::shared_ptr<VirtualUsbDevice> device, bool plugged = true);

    // Creates the socket and starts serving. A stale socket file at the path
    // is replaced; a live one (another bus) or any other file is refused, as
    // is a TCP port in use or an address of no known form. Over TCP every
    // connection sends at once (TCP_NODELAY): the frames are small requests.
    bool Start(std::string* error);
    // Ends every connection and waits for its thread, within a poll interval
    // whatever the clients do (a long bulk read included); removes the socket
    // file while it is still this bus's own.
    void Stop();

    // Takes device `number` off the bus; false for an unknown number.
    bool Unplug(int number);
    // Plugs device `number` back in; returns its new path (empty for an
    // unknown number). Plugging a plugged device is a replug.
    std::string Plug(int number);
    // The current path of device `number`, empty while it is unplugged.
    std::string PathOf(int number) const;
    // What a client gives to reach the bus (QV_USB_SIM): the socket path, or
    // tcp:HOST:PORT with the port picked once started.
    std::string ClientAddress() const { return endpoint_.Text(); }

    // Interface path of a device stem in a given generation.
    static std::string MakePath(platform::usbsim::WireClass cls, const std::string& stem, unsigned generation);

private:
    struct Slot {
        std::shared_ptr<VirtualUsbDevice> device;
        bool plugged = true;
        unsigned generation = 1;
    };
    struct Handle {
        int number;
        unsigned generation;
    };

    void AcceptLoop();
    void ServeClient(platform::SocketHandle fd, BusClient client);
    // The client's connection has ended: the devices drop what they kept for it.
    void ForgetClient(BusClient client);
    // A bulk read of up to timeoutMs, ended early when the bus stops.
    BusStatus ReadUntilStop(VirtualUsbDevice& device, BusClient client, std::size_t length, unsigned timeoutMs,
                            std::vector<std::uint8_t>* data);
    std::vector<std::uint8_t> Dispatch(BusClient client, const std::vector<std::uint8_t>& payload,
                                       std::vector<std::pair<std::uint32_t, Handle>>& handles,
                                       std::uint32_t& nextHandle);
    // The device behind a handle, or null when it is gone.
    std::shared_ptr<VirtualUsbDevice> Resolve(const Handle& h) const;

    bool StartUnix(std::string* error);
    bool StartTcp(std::string* error);

    std::string address_;
    platform::usbsim::BusEndpoint endpoint_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    platform::SocketHandle listenFd_ = platform::kInvalidSocket;
    SocketFileIdentity socketFile_;
    BusClient nextClient_ = 1;  // accept thread only
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    ConnectionThreads clientThreads_;
};

}  // namespace qv::sim
