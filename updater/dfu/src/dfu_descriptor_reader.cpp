// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_descriptor_reader.h"

#include <array>
#include <cstdint>

namespace qv::dfu {

namespace {

// The standard GET_DESCRIPTOR request for descriptor `value` into `bytes`;
// the number of bytes received, or nothing when the request failed.
std::optional<std::size_t> GetDescriptor(platform::UsbDevice& device, std::uint16_t value, std::uint8_t* bytes,
                                         std::uint16_t length) {
    platform::UsbControlSetup setup;
    setup.requestType = kGetDescriptorRequestType;
    setup.request = kGetDescriptorRequest;
    setup.value = value;
    const platform::UsbTransferResult result = device.Control(setup, bytes, length, kDescriptorTimeoutMs);
    if (!result.ok()) return std::nullopt;
    return result.bytes;
}

// The device's text as a log may show it: control characters would move the
// cursor or split the line.
std::string Printable(std::string text) {
    for (char& c : text) {
        // Without the cast, a signed char would make bytes from 0x80 up negative and so replace
        // them too; as it is, they pass unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return text;
}

}  // namespace

DeviceDescriptorResult ReadDeviceDescriptor(platform::UsbDevice& device) {
    std::array<std::uint8_t, kDeviceDescriptorLength> bytes{};
    const auto received = GetDescriptor(device, kDeviceDescriptorValue, bytes.data(), bytes.size());
    if (!received) return DescriptorRefusal{"the device descriptor request failed", 0};
    // A device may answer with fewer bytes than asked for. Only the received part is decoded, so
    // the zero padding is not taken for data, and the min keeps the span inside the array.
    return DecodeDeviceDescriptor(std::span(bytes).first(std::min(*received, bytes.size())));
}

DfuConfigurationResult ReadDfuConfiguration(platform::UsbDevice& device) {
    std::array<std::uint8_t, kConfigurationHeaderLength> header{};
    const auto headerReceived = GetDescriptor(device, kConfigurationDescriptorValue, header.data(), header.size());
    if (!headerReceived) return DescriptorRefusal{"the configuration descriptor request failed", 0};
    // The header comes first because it tells how long the whole configuration is; the second
    // request is sized from this total.
    const auto total = ConfigurationTotalLength(std::span(header).first(std::min(*headerReceived, header.size())));
    if (!total) return DescriptorRefusal{"no configuration descriptor header", 0};

    std::vector<std::uint8_t> whole(*total);
    const auto received = GetDescriptor(device, kConfigurationDescriptorValue, whole.data(), *total);
    if (!received) return DescriptorRefusal{"the configuration descriptor request failed", 0};
    // A short second answer is cut to what arrived, so the parser sees a truncated descriptor
    // rather than trailing zeros.
    whole.resize(std::min<std::size_t>(*received, whole.size()));
    return ParseDfuConfiguration(whole);
}

std::vector<AlternateLayout> ReadMemoryMapping(platform::UsbDevice& device, const DfuConfiguration& configuration) {
    std::vector<AlternateLayout> mapping;
    mapping.reserve(configuration.alternates.size());
    for (const DfuAlternateSetting& alternate : configuration.alternates) {
        const std::string text = device.StringDescriptor(alternate.stringIndex);
        MemoryLayoutResult layout = ParseMemoryLayout(text);
        AlternateLayout entry;
        entry.alternate = alternate.alternateSetting;
        // Text that cannot be parsed does not end the loop: the alternate keeps its place with a
        // refusal, so the mapping has one entry per alternate, in configuration order.
        if (auto* decoded = std::get_if<MemoryLayout>(&layout)) {
            entry.layout = std::move(*decoded);
        } else {
            entry.refusal = "alternate " + std::to_string(alternate.alternateSetting) + ": " +
                            DescribeRefusal(std::get<LayoutRefusal>(layout)) + " in \"" + Printable(text) + "\"";
        }
        mapping.push_back(std::move(entry));
    }
    return mapping;
}

}  // namespace qv::dfu
