// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The descriptors a device shows the kernel (sysfs "descriptors": the device
// descriptor, then the active configuration with its interfaces and
// endpoints), which libusb reads when it enumerates.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/sim/virtual_usb_device.h"

namespace qv::usbfs {

inline constexpr std::uint16_t kInstrumentVendorId = 0x0483;
inline constexpr std::uint16_t kInstrumentProductId = 0x7a10;
inline constexpr std::uint16_t kFullSpeedMaxPacket = 64;

// How the instrument presents its interfaces.
struct InstrumentInterfaceShape {
    std::uint8_t interfaceClass = 0xFF;
    // A second interface with its own bulk IN and OUT endpoints after the first.
    bool secondBulkInterface = false;
    // An interface without bulk endpoints before the bulk one.
    bool leadingControlOnlyInterface = false;
};

std::vector<std::uint8_t> InstrumentDescriptors(const InstrumentInterfaceShape& shape = {});

// A model that answers GET_DESCRIPTOR itself (the DFU boot loader): its own
// device and configuration descriptors; empty when it answers none.
std::vector<std::uint8_t> DescriptorsOf(sim::VirtualUsbDevice& model);

}  // namespace qv::usbfs
