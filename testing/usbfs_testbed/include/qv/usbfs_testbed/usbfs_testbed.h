// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// An emulated USB bus for the real libusb backend: umockdev's sysfs, udev
// and /dev/bus/usb nodes, each node answered by a UsbfsDevice bridged to a
// simulator device model. The process must run under umockdev-wrapper (its
// LD_PRELOAD redirects /sys and /dev into the testbed).
//
// Devices sit on bus 1 below its root hub (sysfs "usb1", device 1), device
// k at port k + 1 (sysfs "1-<port>"), with the attribute files, interface
// and endpoint directories the kernel gives them; each plug gives a new
// device address, as the kernel does. A USBDEVFS_RESET resets the device
// model; one whose descriptors differ afterwards is enumerated again under a
// new address, as the kernel does. Plugging and unplugging run on the
// testbed's own thread, so a device model may take itself off the bus (or
// bring a partner on) from inside a transfer.
#pragma once

#include <umockdev.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/instrument_host.h"
#include "qv/usbfs_testbed/root_hub_device.h"
#include "qv/usbfs_testbed/usb_descriptor_set.h"
#include "qv/usbfs_testbed/usbfs_device.h"

namespace qv::usbfs {

class UsbfsTestbed {
public:
    // True when the process runs under umockdev-wrapper.
    static bool Available();

    UsbfsTestbed();
    ~UsbfsTestbed();
    UsbfsTestbed(const UsbfsTestbed&) = delete;
    UsbfsTestbed& operator=(const UsbfsTestbed&) = delete;

    // Adds a device showing `descriptors`; returns its device number.
    int AddDevice(std::shared_ptr<sim::VirtualUsbDevice> model, std::vector<std::uint8_t> descriptors,
                  bool plugged = true);
    // The simulated instrument served by `host`.
    int AddInstrument(std::shared_ptr<sim::InstrumentHost> host, const InstrumentInterfaceShape& shape = {});
    // The boot loader of instrument `instrument` (served by `host`), unplugged:
    // once it has manifested it leaves the bus and the instrument comes back
    // running the written image, as on the simulator's own bus.
    int AddBootLoaderBehind(int instrument, std::shared_ptr<sim::InstrumentHost> host,
                            sim::DfuBootloaderOptions options = {});

    // Both wait until the testbed shows the change.
    void Unplug(int number);
    void Plug(int number);
    // The key press: the instrument leaves, its boot loader arrives.
    void EnterDfuMode(int instrument, int bootLoader);
    // Waits until device `number` is plugged (true) or not, within `waitMs`.
    bool WaitPlugged(int number, bool plugged, unsigned waitMs);
    bool IsPlugged(int number) const;

    UsbfsDevice& Device(int number);
    // Opens of the node fail with EACCES (a node the user may not open).
    void RefuseOpen(int number, bool refuse);
    // Every device's counts added up.
    UsbfsCounts Counts() const;
    void ResetCounts();

private:
    struct Slot {
        std::unique_ptr<UsbfsDevice> usbfs;
        std::vector<std::uint8_t> descriptors;
        bool plugged = false;
        bool refuseOpen = false;
        unsigned address = 0;
        std::string sysPath;
        std::vector<std::string> interfacePaths;
        std::string node;
    };

    void AddRootHub();
    // Adds the device's sysfs records (its interfaces and endpoints too) and
    // its node; the sysfs paths of its interfaces, or nothing when umockdev refused.
    bool AddToSysfs(const std::string& devPath, unsigned address, const std::string& portPath, unsigned speedMbps,
                    unsigned maxChildren, std::vector<std::uint8_t> descriptors, sim::VirtualUsbDevice& model,
                    UsbfsDevice& usbfs, std::vector<std::string>* interfacePaths);
    // Runs on the plug thread.
    void DoPlug(int number);
    void DoUnplug(int number);
    // After a host's USBDEVFS_RESET of device `number` (on the ioctl thread):
    // true when the model shows the same descriptors, else it is plugged
    // again (off that thread) and the old node has gone.
    bool KeptAfterReset(int number);
    void ApplyOpenRefusal(Slot& slot);
    // Queues `work` for the plug thread; waits for it unless called from a device's handler.
    void Post(std::function<void()> work, bool wait);
    void PlugLoop();

    UMockdevTestbed* testbed_ = nullptr;
    std::string root_;
    std::shared_ptr<RootHubDevice> rootHub_;
    std::unique_ptr<UsbfsDevice> rootHubNode_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Slot>> slots_;
    unsigned nextAddress_ = 2;
    std::deque<std::function<void()>> work_;
    std::uint64_t posted_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread plugThread_;
};

}  // namespace qv::usbfs
