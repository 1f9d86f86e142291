// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/usb_descriptor_set.h"

#include "qv/sim/dfu_wire.h"

namespace qv::usbfs {
namespace {

constexpr std::uint8_t kDeviceDescriptorType = 0x01;
constexpr std::uint8_t kConfigurationDescriptorType = 0x02;
constexpr std::uint8_t kInterfaceDescriptorType = 0x04;
constexpr std::uint8_t kEndpointDescriptorType = 0x05;
constexpr std::uint8_t kBulk = 0x02;
// The device side's own names for the standard requests, as the simulator's.
using sim::dfu::kGetDescriptor;
using sim::dfu::kStandardDeviceIn;

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutInterface(std::vector<std::uint8_t>& out, std::uint8_t number, std::uint8_t cls,
                  std::uint8_t endpointBase) {
    const std::uint8_t endpoints = endpointBase == 0 ? 0 : 2;
    out.insert(out.end(), {9, kInterfaceDescriptorType, number, 0, endpoints, cls, 0, 0, 0});
    if (endpointBase == 0) return;
    for (std::uint8_t address : {endpointBase, static_cast<std::uint8_t>(0x80 | endpointBase)}) {
        out.insert(out.end(), {7, kEndpointDescriptorType, address, kBulk});
        PutU16(out, kFullSpeedMaxPacket);
        out.push_back(0);
    }
}

std::vector<std::uint8_t> Fetch(sim::VirtualUsbDevice& model, std::uint8_t type, std::uint16_t length) {
    sim::ControlSetup setup;
    setup.requestType = kStandardDeviceIn;
    setup.request = kGetDescriptor;
    setup.value = static_cast<std::uint16_t>(type << 8);
    setup.length = length;
    std::vector<std::uint8_t> data;
    if (model.Control(setup, 0, &data) != sim::BusStatus::Ok) return {};
    return data;
}

}  // namespace

std::vector<std::uint8_t> InstrumentDescriptors(const InstrumentInterfaceShape& shape) {
    std::vector<std::uint8_t> out{18, kDeviceDescriptorType};
    PutU16(out, 0x0200);
    out.insert(out.end(), {0, 0, 0, static_cast<std::uint8_t>(kFullSpeedMaxPacket)});
    PutU16(out, kInstrumentVendorId);
    PutU16(out, kInstrumentProductId);
    PutU16(out, 0x0100);
    out.insert(out.end(), {1, 2, 3, 1});

    std::vector<std::uint8_t> interfaces;
    std::uint8_t number = 0;
    if (shape.leadingControlOnlyInterface) PutInterface(interfaces, number++, shape.interfaceClass, 0);
    PutInterface(interfaces, number++, shape.interfaceClass, 0x01);
    if (shape.secondBulkInterface) PutInterface(interfaces, number++, shape.interfaceClass, 0x02);
    out.insert(out.end(), {9, kConfigurationDescriptorType});
    PutU16(out, static_cast<std::uint16_t>(9 + interfaces.size()));
    out.insert(out.end(), {number, 1, 0, 0x80, 50});
    out.insert(out.end(), interfaces.begin(), interfaces.end());
    return out;
}

std::vector<std::uint8_t> DescriptorsOf(sim::VirtualUsbDevice& model) {
    std::vector<std::uint8_t> device = Fetch(model, kDeviceDescriptorType, 18);
    std::vector<std::uint8_t> config = Fetch(model, kConfigurationDescriptorType, 0xFFFF);
    if (device.size() != 18 || config.size() < 9) return {};
    device.insert(device.end(), config.begin(), config.end());
    return device;
}

}  // namespace qv::usbfs
