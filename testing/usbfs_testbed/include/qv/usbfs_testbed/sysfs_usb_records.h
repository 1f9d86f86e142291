// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A USB device as the kernel shows it in sysfs, in umockdev's record form:
// the device's attribute files (ids, classes, configuration, strings, bus
// number, address, port path, speed, the "descriptors" libusb reads), one
// directory per interface of the active configuration with its own
// attributes, and the ep_XX directories of the device and its interfaces,
// all with the kernel's own formatting, which lsusb, lsusb -t and
// usb-devices read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::usbfs {

struct SysfsUsbDevice {
    // Below /sys: "/devices/pci0000:00/0000:00:14.0/usb1/1-2".
    std::string devPath;
    unsigned busNumber = 1;
    unsigned address = 0;
    // The ports from the root hub, "2" (sysfs "devpath"); "0" for the root hub.
    std::string portPath;
    unsigned speedMbps = 12;
    unsigned maxChildren = 0;
    // The device descriptor, then the active configuration.
    std::vector<std::uint8_t> descriptors;
    std::string manufacturer;
    std::string product;
    std::string serial;
    // The interfaces' driver (a link "driver"), empty when none is bound.
    std::string interfaceDriver;
};

// The host controller the root hub belongs to (its driver is what lsusb -t
// names on the root hub's line), below /sys.
inline constexpr const char* kHostControllerPath = "/devices/pci0000:00/0000:00:14.0";
std::string HostControllerRecord();

// The records of the device and of its interfaces, ready for
// umockdev_testbed_add_from_string, each in its own call (parents first).
std::vector<std::string> UsbDeviceRecords(const SysfsUsbDevice& device);

// The ep_XX directories as (path below /sys, attribute name, value): they are
// plain directories, no udev devices.
struct SysfsFile {
    std::string path;
    std::string value;
};
std::vector<SysfsFile> UsbEndpointFiles(const SysfsUsbDevice& device);

}  // namespace qv::usbfs
