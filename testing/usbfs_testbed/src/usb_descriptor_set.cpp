// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/usb_descriptor_set.h"

#include "qv/sim/dfu_wire.h"

namespace qv::usbfs {
namespace {

// Reads a simulated device's descriptors over its control pipe and joins them, 18 device bytes and
// then the configuration, as the kernel's descriptors file does. A failed or short fetch of either
// one makes the whole result empty.
constexpr std::uint8_t kDeviceDescriptorType = 0x01;
constexpr std::uint8_t kConfigurationDescriptorType = 0x02;
// The device side's own names for the standard requests, as the simulator's.
using sim::dfu::kGetDescriptor;
using sim::dfu::kStandardDeviceIn;

std::vector<std::uint8_t> Fetch(sim::VirtualUsbDevice& model, std::uint8_t type, std::uint16_t length) {
    sim::ControlSetup setup;
    setup.requestType = kStandardDeviceIn;
    setup.request = kGetDescriptor;
    // The type goes in the high byte and index 0 in the low one, so type 2 becomes 0x0200.
    setup.value = static_cast<std::uint16_t>(type << 8);
    setup.length = length;
    std::vector<std::uint8_t> data;
    if (model.Control(setup, 0, &data) != sim::BusStatus::Ok) return {};
    return data;
}

}  // namespace

std::vector<std::uint8_t> DescriptorsOf(sim::VirtualUsbDevice& model) {
    std::vector<std::uint8_t> device = Fetch(model, kDeviceDescriptorType, 18);
    // Asking for the largest length gets the whole configuration in one request, without first
    // reading its total length.
    std::vector<std::uint8_t> config = Fetch(model, kConfigurationDescriptorType, 0xFFFF);
    if (device.size() != 18 || config.size() < 9) return {};
    device.insert(device.end(), config.begin(), config.end());
    return device;
}

}  // namespace qv::usbfs
