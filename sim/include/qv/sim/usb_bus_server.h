// The simulator's virtual USB bus, served on a Unix-domain socket with the
// framing of qv/platform/usb_sim_protocol.h. Devices can be unplugged and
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

#include "qv/sim/connection_threads.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::sim {

class VirtualUsbBus {
public:
    explicit VirtualUsbBus(std::string socketPath);
    ~VirtualUsbBus();
    VirtualUsbBus(const VirtualUsbBus&) = delete;
    VirtualUsbBus& operator=(const VirtualUsbBus&) = delete;

    // Adds a device, plugged in or not; returns its device number (0, 1, ...).
    // (An instrument and its boot loader in DFU mode are two devices of which
    // one is plugged at a time.)
    int AddDevice(std::shared_ptr<VirtualUsbDevice> device, bool plugged = true);

    // Creates the socket (replacing a stale one) and starts serving.
    bool Start(std::string* error);
    void Stop();

    // Takes device `number` off the bus; false for an unknown number.
    bool Unplug(int number);
    // Plugs device `number` back in; returns its new path (empty for an
    // unknown number). Plugging a plugged device is a replug.
    std::string Plug(int number);
    // The current path of device `number`, empty while it is unplugged.
    std::string PathOf(int number) const;
    const std::string& socketPath() const { return socketPath_; }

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
    void ServeClient(int fd);
    std::vector<std::uint8_t> Dispatch(const std::vector<std::uint8_t>& payload,
                                       std::vector<std::pair<std::uint32_t, Handle>>& handles,
                                       std::uint32_t& nextHandle);
    // The device behind a handle, or null when it is gone.
    std::shared_ptr<VirtualUsbDevice> Resolve(const Handle& h) const;

    std::string socketPath_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    ConnectionThreads clientThreads_;
};

}  // namespace qv::sim
