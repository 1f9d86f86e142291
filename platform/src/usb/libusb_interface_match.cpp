// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "libusb_interface_match.h"

#include <cstdio>
#include <vector>

#include "qv/platform/usb_path.h"

namespace qv::platform {
namespace {

// Application-specific class code; alone it does not mean DFU, so IsDfuMode tests it together with
// subclass and protocol.
constexpr std::uint8_t kApplicationSpecificClass = 0xFE;
constexpr std::uint8_t kDfuSubclass = 0x01;
// A DFU interface in DFU mode; protocol 1 is the run-time interface an
// application may carry beside its own.
constexpr std::uint8_t kDfuModeProtocol = 0x02;

// Builds the path from where the device sits on the bus, so two instruments with the same ids get
// different paths.
std::string BuildPath(libusb_device* device, const libusb_device_descriptor& desc, int interfaceNumber) {
    std::uint8_t ports[8];
    // The count is negative when libusb reports an error. Both that and 0 become an empty port
    // list below, which makes UsbInterfacePath fall back to the device address.
    const int count = libusb_get_port_numbers(device, ports, sizeof ports);
    return UsbInterfacePath(desc.idVendor, desc.idProduct, libusb_get_bus_number(device),
                            std::vector<std::uint8_t>(ports, ports + (count > 0 ? count : 0)),
                            libusb_get_device_address(device), static_cast<std::uint8_t>(interfaceNumber));
}

bool IsDfuMode(const libusb_interface_descriptor& alt) {
    return alt.bInterfaceClass == kApplicationSpecificClass && alt.bInterfaceSubClass == kDfuSubclass &&
           alt.bInterfaceProtocol == kDfuModeProtocol;
}

// Fills the first bulk IN and bulk OUT endpoints; true when both are there.
bool FindBulkPair(const libusb_interface_descriptor& alt, LibusbCandidate& out) {
    for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = alt.endpoint[e];
        if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) {
            continue;
        }
        const bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
        std::uint8_t& slot = in ? out.bulkIn : out.bulkOut;
        // Address 0 stands for "not found yet", so the first bulk endpoint of each direction wins
        // and later ones are skipped. This relies on the caller passing a candidate whose
        // addresses are still 0.
        if (slot != 0) {
            continue;
        }
        slot = ep.bEndpointAddress;
        // Bits 0 to 10 hold the packet size; the higher bits carry other data. For example 0x0200
        // gives 512, while a size of 0 leaves kDefaultMaxPacket in place.
        const std::uint16_t maxPacket = ep.wMaxPacketSize & 0x07FF;
        if (in && maxPacket != 0) {
            out.bulkInMaxPacket = maxPacket;
        }
    }
    return out.bulkIn != 0 && out.bulkOut != 0;
}

}  // namespace

bool MatchInterface(libusb_device* device, const libusb_device_descriptor& desc,
                    const libusb_config_descriptor& config, UsbInterfaceClass cls, int index,
                    LibusbCandidate& out) {
    const libusb_interface& iface = config.interface[index];
    if (iface.num_altsetting < 1) {
        return false;
    }
    // Only the first alternate setting is looked at, so endpoints that exist only in another
    // setting do not count.
    const libusb_interface_descriptor& alt = iface.altsetting[0];
    // The DFU branch never looks for endpoints: bulkIn and bulkOut keep the values they came in
    // with.
    const bool matched = cls == UsbInterfaceClass::Dfu
                             ? IsDfuMode(alt)
                             : desc.idVendor == kInstrumentVendorId && desc.idProduct == kInstrumentProductId &&
                                   FindBulkPair(alt, out);
    if (!matched) {
        return false;
    }
    out.interfaceNumber = alt.bInterfaceNumber;
    out.path = BuildPath(device, desc, alt.bInterfaceNumber);
    char description[64];
    std::snprintf(description, sizeof description, "%s %04x:%04x",
                  cls == UsbInterfaceClass::Dfu ? "DFU interface" : "instrument interface", desc.idVendor,
                  desc.idProduct);
    out.description = description;
    return true;
}

}  // namespace qv::platform
