// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One emulated usbfs device node: the handler of the ioctls libusb issues on
// /dev/bus/usb/BBB/DDD (capabilities, claim and release, driver queries,
// detach and re-attach, set interface, SUBMITURB / REAPURB / DISCARDURB for
// bulk and control transfers, clear halt), bridged to a device model of the
// simulator. URBs complete as the kernel completes them: status 0, -EPIPE
// for a halted endpoint, -EOVERFLOW for a packet larger than the buffer,
// -ENOENT once discarded, -ESHUTDOWN when the device leaves; ioctls on a
// device that has left fail with ENODEV.
//
// umockdev calls the handler on its own worker thread; the test thread sets
// faults and reads counts under the same lock.
#pragma once

#include <umockdev.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "qv/sim/virtual_usb_device.h"
#include "qv/usbfs_testbed/usbfs_counts.h"
#include "qv/usbfs_testbed/usbfs_faults.h"

namespace qv::usbfs {

class UsbfsDevice {
public:
    // `client` is the host's view of the model's IN endpoint: one per host
    // program, kept across opens (the instrument answers a request written on
    // one open to a read on the next).
    UsbfsDevice(std::shared_ptr<sim::VirtualUsbDevice> model, sim::BusClient client);
    ~UsbfsDevice();
    UsbfsDevice(const UsbfsDevice&) = delete;
    UsbfsDevice& operator=(const UsbfsDevice&) = delete;

    UMockdevIoctlBase* handler() const { return handler_; }
    sim::VirtualUsbDevice& model() { return *model_; }

    void SetFaults(const UsbfsFaults& faults);
    // Halts `endpoint` (address with direction bit) until a host clears it.
    void HaltEndpoint(std::uint8_t endpoint);
    bool Halted(std::uint8_t endpoint) const;
    // A kernel driver holds the interfaces (set again when the host re-attaches).
    bool KernelDriverBound() const;

    UsbfsCounts Counts() const;
    void ResetCounts();

    // Called on the ioctl thread when a fault takes the device off the bus;
    // the owner removes it from sysfs (off that thread).
    void SetOnFaultUnplug(std::function<void()> unplug) { onFaultUnplug_ = std::move(unplug); }
    // Called on the ioctl thread after a host's USBDEVFS_RESET has reset the
    // model: false when the device is another one now (the owner enumerates
    // it again) and the reset's node has gone with the old one.
    void SetOnReset(std::function<bool()> reset) { onReset_ = std::move(reset); }

    // The device left the bus: URBs in flight end with -ESHUTDOWN, every
    // later ioctl fails with ENODEV. Plugged: a fresh device, no halts.
    void Unplugged();
    void Plugged();

private:
    struct Urb {
        UMockdevIoctlClient* owner = nullptr;  // identity of the open node only
        UMockdevIoctlData* urb = nullptr;      // the client's struct usbdevfs_urb (a reference)
        UMockdevIoctlData* buffer = nullptr;   // its buffer (a reference), null when empty
        bool done = false;
        int status = 0;
        int actual = 0;
    };

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static void OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static void OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);

    // Each answers one ioctl: the return value and errno for the client.
    struct Reply {
        long result = 0;
        int error = 0;
    };
    Reply Handle(UMockdevIoctlClient* client, unsigned long request);
    Reply Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    Reply Reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    Reply Discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg);
    // Every interface alike: the model has one the host may claim.
    Reply Claim(bool detachFirst);
    Reply DriverQuery(UMockdevIoctlData* arg);
    Reply DriverControl(UMockdevIoctlData* arg);
    Reply SetInterface(UMockdevIoctlData* arg);
    Reply ClearHalt(UMockdevIoctlData* arg);
    // The port reset: URBs in flight end, the model starts again and is
    // configured again as the kernel does after a reset.
    Reply Reset();

    void RunControl(Urb& urb);
    void RunBulkOut(Urb& urb);
    // Takes what the model has for an IN URB now; leaves it in flight when nothing.
    void PollBulkIn(Urb& urb);
    void Finish(Urb& urb, int status, int actual);
    // Under the lock: in-flight URBs end with -ESHUTDOWN, later ioctls fail.
    void LeaveBus();
    void Forget(UMockdevIoctlClient* client);
    static void Release(Urb& urb);
    void Count(unsigned long request);

    std::shared_ptr<sim::VirtualUsbDevice> model_;
    sim::BusClient client_;
    UMockdevIoctlBase* handler_ = nullptr;
    std::function<void()> onFaultUnplug_;
    std::function<bool()> onReset_;

    mutable std::mutex mutex_;
    UsbfsFaults faults_;
    unsigned urbsSinceFaults_ = 0;
    std::set<std::uint8_t> halted_;
    bool driverBound_ = false;
    bool gone_ = false;
    std::deque<Urb> urbs_;
    UsbfsCounts counts_;
};

}  // namespace qv::usbfs
