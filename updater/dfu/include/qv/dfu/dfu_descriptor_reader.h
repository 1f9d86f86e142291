// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Asking an open DFU-mode device who it is: its device descriptor, the DFU
// interface of its configuration (alternates and functional descriptor) and
// the memory layout each alternate announces in its interface string.
//
// Each call is a few standard control requests on endpoint 0; what comes
// back is decoded by usb_descriptors.h and memory_layout.h, so a device that
// answers short or with garbage is refused with a reason, never trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "qv/dfu/memory_layout.h"
#include "qv/dfu/usb_descriptors.h"
#include "qv/platform/usb_bus.h"

namespace qv::dfu {

// Bound of each descriptor request.
inline constexpr unsigned kDescriptorTimeoutMs = 5000;

// The 18-byte device descriptor, or why it could not be had.
DeviceDescriptorResult ReadDeviceDescriptor(platform::UsbDevice& device);

// The whole configuration descriptor (header first, then wTotalLength bytes),
// decoded for its DFU-mode interface.
DfuConfigurationResult ReadDfuConfiguration(platform::UsbDevice& device);

// The memory layout one alternate announces, or why its string could not be
// decoded (the alternate, the reason and the string, for a log line).
struct AlternateLayout {
    std::uint8_t alternate = 0;
    std::optional<MemoryLayout> layout;
    std::string refusal;  // set when `layout` is not
};

// One entry per alternate of `configuration`, in its order: the device's
// mapping of targets. An unreadable string spoils only its own entry; only
// the alternates an image targets need theirs.
std::vector<AlternateLayout> ReadMemoryMapping(platform::UsbDevice& device, const DfuConfiguration& configuration);

}  // namespace qv::dfu
