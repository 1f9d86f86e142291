// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the USB descriptor decoders, as a broken or hostile
// device might answer GET_DESCRIPTOR. An accepted configuration must hold what
// discovery relies on; a refusal must point inside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "qv/dfu/usb_descriptors.h"

namespace {

using qv::dfu::DescriptorRefusal;
using qv::dfu::DfuConfiguration;

void CheckRefusal(const DescriptorRefusal& refusal, std::size_t size) {
    if (refusal.reason.empty() || refusal.offset > size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    const auto device = qv::dfu::DecodeDeviceDescriptor(bytes);
    if (const auto* refusal = std::get_if<DescriptorRefusal>(&device)) CheckRefusal(*refusal, size);

    const auto total = qv::dfu::ConfigurationTotalLength(bytes);
    const auto configuration = qv::dfu::ParseDfuConfiguration(bytes);
    if (const auto* parsed = std::get_if<DfuConfiguration>(&configuration)) {
        // Each alternate came from a nine-byte interface descriptor after the header.
        if (!total || *total > size) __builtin_trap();
        if (parsed->alternates.empty() || parsed->alternates.size() * 9 > *total) __builtin_trap();
    } else {
        CheckRefusal(std::get<DescriptorRefusal>(configuration), size);
    }
    return 0;
}
