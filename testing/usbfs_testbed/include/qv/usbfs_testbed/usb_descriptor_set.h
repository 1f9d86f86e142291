// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The descriptors a device shows the kernel (sysfs "descriptors": the device
// descriptor, then the active configuration with its interfaces and
// endpoints), which libusb reads when it enumerates; the kernel reads them
// from the device itself, as here from the model.
#pragma once

#include <cstdint>
#include <vector>

#include "qv/sim/instrument_usb_descriptors.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::usbfs {

using sim::InstrumentInterfaceShape;
using sim::kFullSpeedMaxPacket;

// The model's device and configuration descriptors, asked for on its
// endpoint 0; empty when it answers none.
std::vector<std::uint8_t> DescriptorsOf(sim::VirtualUsbDevice& model);

}  // namespace qv::usbfs
