// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/root_hub_device.h"

namespace qv::usbfs {
namespace {

// The kernel's root hubs: Linux Foundation's vendor id, 0002 for USB 2.0.
constexpr std::uint16_t kLinuxFoundation = 0x1d6b;
constexpr std::uint16_t kUsb2RootHub = 0x0002;
constexpr std::uint16_t kKernelRelease = 0x0601;
constexpr std::uint8_t kHubClass = 0x09;
constexpr std::uint8_t kSingleTransactionTranslator = 1;
constexpr std::uint8_t kSerialIndex = 1, kProductIndex = 2, kManufacturerIndex = 3;
// Self powered, remote wake-up.
constexpr std::uint8_t kRootHubAttributes = 0xE0;

// Hub class requests (USB 2.0 11.24.2).
constexpr std::uint8_t kClassDeviceIn = 0xA0;
constexpr std::uint8_t kClassOtherIn = 0xA3;
constexpr std::uint8_t kClassOtherOut = 0x23;
constexpr std::uint8_t kHubGetStatus = 0;
constexpr std::uint8_t kHubClearFeature = 1;
constexpr std::uint8_t kHubSetFeature = 3;
constexpr std::uint8_t kHubGetDescriptor = 6;
constexpr std::uint8_t kHubDescriptorType = 0x29;
// wPortStatus bits.
constexpr std::uint16_t kPortConnection = 0x0001;
constexpr std::uint16_t kPortEnable = 0x0002;
constexpr std::uint16_t kPortPower = 0x0100;
// Per-port power switching, individual over-current protection.
constexpr std::uint16_t kHubCharacteristics = 0x0009;
// Port bitmaps: one bit per port and bit 0 reserved.
constexpr std::size_t kBitmapBytes = (RootHubDevice::kPorts + 1 + 7) / 8;

// Multi-byte fields go out low byte first, so vendor 0x1d6b becomes 6b 1d. The leading 18 is the
// descriptor's own length and must match the number of bytes listed.
std::vector<std::uint8_t> RootHubDeviceDescriptor() {
    return {18, 1, 0x00, 0x02, kHubClass, 0, kSingleTransactionTranslator, 64,
            kLinuxFoundation & 0xFF, kLinuxFoundation >> 8, kUsb2RootHub & 0xFF, kUsb2RootHub >> 8,
            kKernelRelease & 0xFF, kKernelRelease >> 8, kManufacturerIndex, kProductIndex, kSerialIndex, 1};
}

// The total length 25 is the sum of the configuration (9), interface (9) and endpoint (7)
// descriptors, so adding a descriptor means changing it too. The one endpoint, 0x81, is interrupt
// IN.
std::vector<std::uint8_t> RootHubConfigurationDescriptor() {
    return {9, 2, 25, 0, 1, 1, 0, kRootHubAttributes, 0,
            9, 4, 0, 0, 1, kHubClass, 0, 0, 0,
            7, 5, 0x81, 0x03, 4, 0, 12};
}

// The length byte covers seven fixed bytes and two bitmaps. With one to seven ports each bitmap
// takes one byte and the length is 9; an eighth port makes them two bytes each and the length 11.
std::vector<std::uint8_t> HubDescriptor() {
    std::vector<std::uint8_t> d{static_cast<std::uint8_t>(7 + 2 * kBitmapBytes), kHubDescriptorType,
                                RootHubDevice::kPorts, kHubCharacteristics & 0xFF, kHubCharacteristics >> 8,
                                10, 0};
    d.insert(d.end(), kBitmapBytes, 0x00);  // every device removable
    d.insert(d.end(), kBitmapBytes, 0xFF);  // port power control mask, all set for USB 1.0 hosts
    return d;
}

}  // namespace

RootHubDevice::RootHubDevice(PortConnected connected)
    : connected_(std::move(connected)), standard_(RootHubDeviceDescriptor(), RootHubConfigurationDescriptor()) {}

// The three indices are the ones the device descriptor names; others give an empty string.
std::string RootHubDevice::StringDescriptor(std::uint8_t index) {
    switch (index) {
        case kSerialIndex: return kSerial;
        case kProductIndex: return kProduct;
        case kManufacturerIndex: return kManufacturer;
        default: return {};
    }
}

// The only endpoint in the configuration is an interrupt one, so bulk data is refused, with the
// count set to zero first so that the caller reads a defined value.
sim::BusStatus RootHubDevice::BulkWrite(sim::BusClient, const std::uint8_t*, std::size_t, std::size_t* written) {
    *written = 0;
    return sim::BusStatus::Stall;
}

// Timeout rather than a stall: the hub looks idle, with nothing to report, instead of broken.
sim::BusStatus RootHubDevice::BulkRead(sim::BusClient, std::size_t, unsigned, std::vector<std::uint8_t>* data) {
    data->clear();
    return sim::BusStatus::Timeout;
}

sim::BusStatus RootHubDevice::Control(const sim::ControlSetup& setup, unsigned, std::vector<std::uint8_t>* data) {
    // The lock is held while connected_ runs for a port status request, so that callback must not
    // issue a control request to this same hub.
    std::lock_guard<std::mutex> lock(mutex_);
    if (sim::UsbStandardRequests::IsStandard(setup)) {
        return standard_.Answer(setup, [this](std::uint8_t i) { return StringDescriptor(i); }, data);
    }
    return HubRequest(setup, data);
}

// Answers the hub class requests. Ports count from 1, so an index of 0 or above kPorts falls
// through to the stall, as does a request not listed here.
sim::BusStatus RootHubDevice::HubRequest(const sim::ControlSetup& setup, std::vector<std::uint8_t>* data) {
    std::vector<std::uint8_t> in;
    const unsigned port = setup.index;
    const bool portExists = port >= 1 && port <= kPorts;
    if (setup.requestType == kClassDeviceIn && setup.request == kHubGetDescriptor &&
        (setup.value >> 8) == kHubDescriptorType) {
        in = HubDescriptor();
    } else if (setup.requestType == kClassDeviceIn && setup.request == kHubGetStatus) {
        in = {0, 0, 0, 0};
    } else if (setup.requestType == kClassOtherIn && setup.request == kHubGetStatus && portExists) {
        // A connected port reads 0x0103 (power, enable, connection) and goes out as 03 01 00 00;
        // an empty one reads 0x0100. The last two bytes are the change bits, which stay zero.
        const std::uint16_t status = connected_(port) ? kPortPower | kPortConnection | kPortEnable : kPortPower;
        in = {static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(status >> 8), 0, 0};
    } else if (setup.requestType == kClassOtherOut && (setup.request == kHubSetFeature || setup.request == kHubClearFeature) &&
               portExists) {
        // Port features are acknowledged but not stored, so a port's status depends on connected_
        // alone.
        data->clear();
        return sim::BusStatus::Ok;
    } else {
        data->clear();
        return sim::BusStatus::Stall;
    }
    // A host may ask for less than the full answer, such as the first bytes of a descriptor to
    // learn its length, and then gets just that prefix.
    if (in.size() > setup.length) in.resize(setup.length);
    *data = std::move(in);
    return sim::BusStatus::Ok;
}

// The device descriptor comes first and the configuration follows at once, the layout in which the
// sysfs records look for the configuration at offset 18.
std::vector<std::uint8_t> RootHubDevice::Descriptors() const {
    std::vector<std::uint8_t> all = standard_.deviceDescriptor();
    const auto& configuration = standard_.configurationDescriptor();
    all.insert(all.end(), configuration.begin(), configuration.end());
    return all;
}

}  // namespace qv::usbfs
