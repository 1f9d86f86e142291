// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/sysfs_usb_records.h"

#include <cstdio>
#include <string_view>

namespace qv::usbfs {
namespace {

// Turns a device's raw descriptors into the text records and endpoint files that make up its sysfs
// entry in a umockdev testbed. UsbDeviceRecords writes one record for the device and one for each
// interface in alternate 0, while UsbEndpointFiles lists the ep_XX attributes separately. Both
// walk the same bytes through InterfacesOf and name directories through InterfaceName, so their
// paths agree. The input is the 18-byte device descriptor followed directly by the configuration;
// input too short for that yields an empty result.
constexpr std::uint8_t kConfigurationType = 2;
constexpr std::uint8_t kInterfaceType = 4;
constexpr std::uint8_t kEndpointType = 5;

constexpr const char* kHostControllerDriver = "testbed_hcd";

// The fields up to protocol stand in the order of bytes 2 to 7 of an interface descriptor, which
// the brace initialisation in InterfacesOf relies on.
struct Interface {
    std::uint8_t number = 0;
    std::uint8_t alternate = 0;
    std::uint8_t endpointCount = 0;
    std::uint8_t cls = 0;
    std::uint8_t subclass = 0;
    std::uint8_t protocol = 0;
    std::vector<std::vector<std::uint8_t>> endpoints;  // each endpoint descriptor
};

// The format must take exactly one unsigned value; text beyond 31 characters is cut off.
std::string Format(const char* format, unsigned value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string HexText(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) out += Format("%02x", b);
    return out;
}

// Reads low byte first, so 6b 1d gives 0x1d6b. A field that reaches past the end reads as 0.
unsigned Little16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return at + 1 < d.size() ? d[at] | d[at + 1] << 8 : 0;
}

// The interfaces of the active configuration in alternate 0, as sysfs lists them.
std::vector<Interface> InterfacesOf(const std::vector<std::uint8_t>& d) {
    std::vector<Interface> interfaces;
    // Endpoints follow their interface in the descriptor stream, so this flag decides whether the
    // ones that come next are kept or belong to another alternate setting and are skipped.
    bool inAlternateZero = false;
    // Starts behind the device descriptor and steps by each descriptor's own length byte. A length
    // below 2 ends the walk, since a zero would otherwise keep it on the same spot forever.
    for (std::size_t at = 18; at + 2 <= d.size() && d[at] >= 2; at += d[at]) {
        if (d[at + 1] == kInterfaceType && at + 8 < d.size()) {
            inAlternateZero = d[at + 3] == 0;
            if (inAlternateZero) {
                interfaces.push_back({d[at + 2], d[at + 3], d[at + 4], d[at + 5], d[at + 6], d[at + 7], {}});
            }
        } else if (d[at + 1] == kEndpointType && inAlternateZero && !interfaces.empty() && at + 7 <= d.size()) {
            // Only the seven standard bytes are copied, even when the descriptor declares more.
            interfaces.back().endpoints.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at),
                                                     d.begin() + static_cast<std::ptrdiff_t>(at + 7));
        }
    }
    return interfaces;
}

// The value ends in a backslash and the letter n, which the umockdev format reads as the
// attribute's trailing newline; the real newline after it ends the record line.
std::string Attribute(std::string_view name, const std::string& value) {
    return "A: " + std::string(name) + "=" + value + "\\n\n";
}

// From the directory `path` (below /sys) back up to /sys, for a link.
std::string UpToSys(const std::string& path) {
    // One step up per slash: "/devices/a/b" has three, and "../../../" leads from that directory
    // to /sys.
    std::string up;
    for (char c : path) {
        if (c == '/') up += "../";
    }
    return up;
}

// The kernel names interfaces "<bus>-<ports>:<configuration>.<interface>",
// the root hub's "<bus>-0:...".
std::string InterfaceName(const SysfsUsbDevice& device, const std::string& configuration, std::uint8_t number) {
    // Bus 1, port path "2", configuration 1 and interface 0 give "1-2:1.0".
    return Format("%u", device.busNumber) + "-" + device.portPath + ":" + configuration + "." + Format("%u", number);
}

std::string EndpointType(std::uint8_t attributes) {
    // The transfer type sits in the low two bits; the higher ones carry isochronous details and
    // would spoil the comparison.
    switch (attributes & 3) {
        case 0: return "Control";
        case 1: return "Isoc";
        case 2: return "Bulk";
        default: return "Interrupt";
    }
}

// The kernel's "interval" text: bInterval in frames (full speed) or
// microframes (high speed) for interrupt endpoints, 0 for bulk and control.
std::string EndpointInterval(const std::vector<std::uint8_t>& e, unsigned speedMbps) {
    const unsigned type = e[3] & 3;
    if (type != 3 && type != 1) return "0ms";
    const unsigned interval = e[6];
    if (speedMbps >= 480) {
        // At high speed the period is 125 us times two to the power of interval - 1: an interval
        // of 4 gives 1000 us, written "1ms", and 3 gives "500us". The test for 0 avoids a shift by
        // a wrapped-around count.
        const unsigned us = 125u << (interval > 0 ? interval - 1 : 0);
        return us % 1000 == 0 ? Format("%ums", us / 1000) : Format("%uus", us);
    }
    return Format("%ums", interval);
}

// Reads up to e[6], so the descriptor must hold at least seven bytes; InterfacesOf and the
// hand-made endpoint zero both provide that.
void PutEndpoint(std::vector<SysfsFile>& out, const std::string& dir, const std::vector<std::uint8_t>& e,
                 unsigned speedMbps) {
    const std::string path = dir + "/ep_" + Format("%02x", e[2]);
    const bool control = (e[3] & 3) == 0;
    out.push_back({path + "/bLength", Format("%02x", e[0])});
    out.push_back({path + "/bEndpointAddress", Format("%02x", e[2])});
    out.push_back({path + "/bmAttributes", Format("%02x", e[3])});
    out.push_back({path + "/wMaxPacketSize", Format("%04x", Little16(e, 4))});
    out.push_back({path + "/bInterval", Format("%02x", e[6])});
    out.push_back({path + "/interval", EndpointInterval(e, speedMbps)});
    out.push_back({path + "/type", EndpointType(e[3])});
    // A control endpoint carries data both ways, so its address bit 7 says nothing about
    // direction.
    out.push_back({path + "/direction", control ? "both" : (e[2] & 0x80) != 0 ? "in" : "out"});
}

}  // namespace

std::vector<std::string> UsbDeviceRecords(const SysfsUsbDevice& device) {
    const auto& d = device.descriptors;
    // This check must come first, because the code below reads fixed offsets up to d[26], the last
    // byte of the configuration descriptor's header.
    if (d.size() < 18 + 9 || d[19] != kConfigurationType) return {};
    const std::size_t config = 18;
    // The node path needs three digits, while the sysfs attributes further down use the plain
    // number: address 7 is "007" here and "7" there.
    const std::string devnum = Format("%03u", device.address);
    const std::string busnum = Format("%03u", device.busNumber);
    const std::string node = "bus/usb/" + busnum + "/" + devnum;
    std::string record = "P: " + device.devPath + "\n" + "N: " + node + "\n" +
                         "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n" + "E: BUSNUM=" + busnum +
                         "\n" + "E: DEVNUM=" + devnum + "\n" + "E: DEVNAME=/dev/" + node + "\n" +
                         "E: PRODUCT=" + Format("%x", Little16(d, 8)) + "/" + Format("%x", Little16(d, 10)) + "/" +
                         Format("%x", Little16(d, 12)) + "\n" + "L: driver=" + UpToSys(device.devPath) +
                         "bus/usb/drivers/usb\n";
    record += Attribute("busnum", Format("%u", device.busNumber));
    record += Attribute("devnum", Format("%u", device.address));
    record += Attribute("devpath", device.portPath);
    record += Attribute("speed", Format("%u", device.speedMbps));
    record += Attribute("maxchild", Format("%u", device.maxChildren));
    record += Attribute("rx_lanes", "1");
    record += Attribute("tx_lanes", "1");
    // The release is binary coded decimal, so hex formatting shows its digits: bytes 00 02 become
    // " 2.00", with a leading space from the width of two.
    record += Attribute("version", Format("%2x", d[3]) + "." + Format("%02x", d[2]));
    record += Attribute("bDeviceClass", Format("%02x", d[4]));
    record += Attribute("bDeviceSubClass", Format("%02x", d[5]));
    record += Attribute("bDeviceProtocol", Format("%02x", d[6]));
    record += Attribute("bMaxPacketSize0", Format("%u", d[7]));
    record += Attribute("idVendor", Format("%04x", Little16(d, 8)));
    record += Attribute("idProduct", Format("%04x", Little16(d, 10)));
    record += Attribute("bcdDevice", Format("%04x", Little16(d, 12)));
    record += Attribute("bNumConfigurations", Format("%u", d[17]));
    record += Attribute("bNumInterfaces", Format("%2u", d[config + 4]));
    record += Attribute("bConfigurationValue", Format("%u", d[config + 5]));
    record += Attribute("bmAttributes", Format("%2x", d[config + 7]));
    // The descriptor counts in units of 2 mA, so 50 is shown as "100mA".
    record += Attribute("bMaxPower", Format("%umA", d[config + 8] * 2u));
    record += Attribute("configuration", "");
    record += Attribute("authorized", "1");
    // Port path "0" marks the root hub, which is plugged into no port.
    record += Attribute("removable", device.portPath == "0" ? "unknown" : "removable");
    record += Attribute("quirks", "0x0");
    record += Attribute("ltm_capable", "no");
    // A device without one of these strings gets no such attribute at all, rather than an empty
    // one.
    if (!device.manufacturer.empty()) record += Attribute("manufacturer", device.manufacturer);
    if (!device.product.empty()) record += Attribute("product", device.product);
    if (!device.serial.empty()) record += Attribute("serial", device.serial);
    // The descriptors attribute is binary, so it goes in as hex under the H prefix.
    record += "H: descriptors=" + HexText(d) + "\n";

    std::vector<std::string> records{record};
    const std::string configuration = Format("%u", d[config + 5]);
    for (const Interface& i : InterfacesOf(d)) {
        const std::string interfaceName = InterfaceName(device, configuration, i.number);
        // The INTERFACE property uses decimal and the attributes below use hex: class 255 is "255"
        // here and "ff" there.
        std::string r = "P: " + device.devPath + "/" + interfaceName + "\n" +
                        "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n" + "E: INTERFACE=" + Format("%u", i.cls) +
                        "/" + Format("%u", i.subclass) + "/" + Format("%u", i.protocol) + "\n";
        // Without a driver both the property and the link are left out, so the interface looks
        // unbound.
        if (!device.interfaceDriver.empty()) {
            r += "E: DRIVER=" + device.interfaceDriver + "\n";
            // The interface directory lies one level below the device, so its link climbs one step
            // more than the device's.
            r += "L: driver=" + UpToSys(device.devPath + "/" + interfaceName) + "bus/usb/drivers/" +
                 device.interfaceDriver + "\n";
        }
        r += Attribute("bInterfaceNumber", Format("%02x", i.number));
        r += Attribute("bAlternateSetting", Format("%2u", i.alternate));
        r += Attribute("bNumEndpoints", Format("%02x", i.endpointCount));
        r += Attribute("bInterfaceClass", Format("%02x", i.cls));
        r += Attribute("bInterfaceSubClass", Format("%02x", i.subclass));
        r += Attribute("bInterfaceProtocol", Format("%02x", i.protocol));
        r += Attribute("authorized", "1");
        r += Attribute("supports_autosuspend", "1");
        records.push_back(std::move(r));
    }
    return records;
}

// Describes the PCI controller at kHostControllerPath, with a driver link built by the same climb
// to /sys as for USB devices.
std::string HostControllerRecord() {
    const std::string path = kHostControllerPath;
    return "P: " + path + "\nE: SUBSYSTEM=pci\nE: DRIVER=" + kHostControllerDriver + "\n" +
           "L: driver=" + UpToSys(path) + "bus/pci/drivers/" + kHostControllerDriver + "\n" +
           Attribute("class", "0x0c0330");
}

std::vector<SysfsFile> UsbEndpointFiles(const SysfsUsbDevice& device) {
    const auto& d = device.descriptors;
    std::vector<SysfsFile> files;
    if (d.size() < 18 + 9) return files;
    // Endpoint zero has no descriptor of its own, so one is made up from the device descriptor's
    // packet size: a d[7] of 64 shows as wMaxPacketSize "0040".
    const std::vector<std::uint8_t> endpointZero{7, kEndpointType, 0, 0, d[7], 0, 0};
    PutEndpoint(files, device.devPath, endpointZero, device.speedMbps);
    const std::string configuration = Format("%u", d[18 + 5]);
    for (const Interface& i : InterfacesOf(d)) {
        const std::string dir = device.devPath + "/" + InterfaceName(device, configuration, i.number);
        for (const auto& e : i.endpoints) PutEndpoint(files, dir, e, device.speedMbps);
    }
    return files;
}

}  // namespace qv::usbfs
