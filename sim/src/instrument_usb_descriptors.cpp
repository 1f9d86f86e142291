// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/instrument_usb_descriptors.h"

namespace qv::sim {
namespace {

// Builds the USB device and configuration descriptors of the simulated instrument as raw bytes.
// The configuration is assembled from the requested interface shape: interface blocks go into a
// separate buffer first, because the header in front of them must state the total length and the
// interface count. Multi-byte fields go through one little-endian helper.
constexpr std::uint8_t kDeviceDescriptorType = 0x01;
constexpr std::uint8_t kConfigurationDescriptorType = 0x02;
constexpr std::uint8_t kInterfaceDescriptorType = 0x04;
constexpr std::uint8_t kEndpointDescriptorType = 0x05;
constexpr std::uint8_t kBulk = 0x02;
constexpr std::uint16_t kDeviceRelease = 0x0100;
// String indices, as InstrumentUsbDevice::StringDescriptor answers them.
constexpr std::uint8_t kManufacturerString = 1;
constexpr std::uint8_t kProductString = 2;
constexpr std::uint8_t kSerialString = 3;
constexpr std::uint8_t kBusPowered = 0x80;
// USB 2.0 states this field in units of 2 mA, hence 50 for 100 mA.
constexpr std::uint8_t kMaxPower100mA = 50;

void AppendLittle16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutInterface(std::vector<std::uint8_t>& out, std::uint8_t number, std::uint8_t cls,
                  std::uint8_t endpointBase) {
    // An endpointBase of 0 means an interface without bulk endpoints, since endpoint 0 is the
    // control pipe and is not listed in descriptors.
    const std::uint8_t endpoints = endpointBase == 0 ? 0 : 2;
    out.insert(out.end(), {9, kInterfaceDescriptorType, number, 0, endpoints, cls, 0, 0, 0});
    if (endpointBase == 0) return;
    // Bit 7 of the address marks the IN direction, so base 0x01 gives OUT 0x01 and IN 0x81.
    for (std::uint8_t address : {endpointBase, static_cast<std::uint8_t>(0x80 | endpointBase)}) {
        out.insert(out.end(), {7, kEndpointDescriptorType, address, kBulk});
        AppendLittle16(out, kFullSpeedMaxPacket);
        out.push_back(0);
    }
}

}  // namespace

std::vector<std::uint8_t> InstrumentDeviceDescriptor() {
    std::vector<std::uint8_t> out{18, kDeviceDescriptorType};
    AppendLittle16(out, 0x0200);
    out.insert(out.end(), {0, 0, 0, static_cast<std::uint8_t>(kFullSpeedMaxPacket)});
    AppendLittle16(out, kInstrumentVendorId);
    AppendLittle16(out, kInstrumentProductId);
    AppendLittle16(out, kDeviceRelease);
    out.insert(out.end(), {kManufacturerString, kProductString, kSerialString, 1});
    return out;
}

std::vector<std::uint8_t> InstrumentConfigurationDescriptor(const InstrumentInterfaceShape& shape) {
    std::vector<std::uint8_t> interfaces;
    std::uint8_t number = 0;
    // Numbers are handed out in order, so a leading control-only interface moves the first bulk
    // interface from 0 to 1, while its endpoint addresses stay the same.
    if (shape.leadingControlOnlyInterface) PutInterface(interfaces, number++, shape.interfaceClass, 0);
    PutInterface(interfaces, number++, shape.interfaceClass, 0x01);
    if (shape.secondBulkInterface) PutInterface(interfaces, number++, shape.interfaceClass, 0x02);
    std::vector<std::uint8_t> out{9, kConfigurationDescriptorType};
    // The total covers this 9-byte header too: a single bulk interface takes 9 + 7 + 7 = 23 bytes,
    // giving 32.
    AppendLittle16(out, static_cast<std::uint16_t>(9 + interfaces.size()));
    // After the increments above, number equals the count of interfaces written.
    out.insert(out.end(), {number, 1, 0, kBusPowered, kMaxPower100mA});
    out.insert(out.end(), interfaces.begin(), interfaces.end());
    return out;
}

}  // namespace qv::sim
