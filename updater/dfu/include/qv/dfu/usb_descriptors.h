// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The standard USB descriptors a DFU-mode device is identified by: the device
// descriptor (VID, PID, bcdDevice) and, from the configuration descriptor, the
// DFU interface's alternate settings and its DFU functional descriptor.
//
// Pure decoding of bytes the device sent: every length field is checked
// against the bytes received, and a malformed blob is refused with a reason,
// never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "qv/dfu/dfu_functional_descriptor.h"

namespace qv::dfu {

// The GET_DESCRIPTOR standard request (device recipient, device to host).
inline constexpr std::uint8_t kGetDescriptorRequestType = 0x80;
inline constexpr std::uint8_t kGetDescriptorRequest = 6;
// wValue: descriptor type in the high byte, index 0 in the low byte.
inline constexpr std::uint16_t kDeviceDescriptorValue = 0x0100;
inline constexpr std::uint16_t kConfigurationDescriptorValue = 0x0200;

inline constexpr std::size_t kDeviceDescriptorLength = 18;
// The configuration descriptor's own header, which carries wTotalLength.
inline constexpr std::size_t kConfigurationHeaderLength = 9;

// Interface class, subclass and protocol of a DFU-mode interface.
inline constexpr std::uint8_t kDfuInterfaceClass = 0xFE;
inline constexpr std::uint8_t kDfuInterfaceSubclass = 0x01;
inline constexpr std::uint8_t kDfuModeProtocol = 0x02;

struct UsbDeviceDescriptor {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t bcdDevice = 0;
    std::uint8_t manufacturerIndex = 0;
    std::uint8_t productIndex = 0;
    std::uint8_t serialNumberIndex = 0;
    std::uint8_t configurationCount = 0;

    friend bool operator==(const UsbDeviceDescriptor&, const UsbDeviceDescriptor&) = default;
};

// One alternate setting of the DFU interface; DfuSe gives each memory its own,
// named by the string at `stringIndex` (the memory-layout text).
struct DfuAlternateSetting {
    std::uint8_t interfaceNumber = 0;
    std::uint8_t alternateSetting = 0;
    std::uint8_t stringIndex = 0;

    friend bool operator==(const DfuAlternateSetting&, const DfuAlternateSetting&) = default;
};

struct DfuConfiguration {
    std::vector<DfuAlternateSetting> alternates;  // in descriptor order, never empty
    DfuFunctionalDescriptor functional;
};

// Why a blob was refused, and where in it reading stopped.
struct DescriptorRefusal {
    std::string reason;
    std::size_t offset = 0;
};

using DeviceDescriptorResult = std::variant<UsbDeviceDescriptor, DescriptorRefusal>;
using DfuConfigurationResult = std::variant<DfuConfiguration, DescriptorRefusal>;

DeviceDescriptorResult DecodeDeviceDescriptor(std::span<const std::uint8_t> bytes);

// wTotalLength from the first nine bytes of a configuration descriptor, so
// the whole of it can be asked for next; nothing when the header is not one.
std::optional<std::uint16_t> ConfigurationTotalLength(std::span<const std::uint8_t> header);

// The DFU-mode interface's alternate settings and functional descriptor from a
// whole configuration descriptor. Refused when the header or any descriptor's
// length disagrees with the bytes, when no DFU-mode interface is present, or
// when it carries no (or a malformed) functional descriptor.
DfuConfigurationResult ParseDfuConfiguration(std::span<const std::uint8_t> bytes);

}  // namespace qv::dfu
