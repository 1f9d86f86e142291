// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_functional_descriptor.h"

namespace qv::dfu {

namespace {

// bLength of the DFU 1.0 descriptor, which ends after wTransferSize.
constexpr std::size_t kShortDescriptorLength = 7;

std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

std::optional<DfuFunctionalDescriptor> DecodeFunctionalDescriptor(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kShortDescriptorLength) return std::nullopt;
    const std::size_t length = bytes[0];
    // The length byte is the device's own claim, so it must cover the short form and fit the bytes
    // at hand.
    if (length < kShortDescriptorLength || length > bytes.size()) return std::nullopt;
    if (bytes[1] != kDfuFunctionalDescriptorType) return std::nullopt;
    DfuFunctionalDescriptor descriptor;
    descriptor.attributes = bytes[2];
    descriptor.detachTimeoutMs = Little16(bytes, 3);
    descriptor.transferSize = Little16(bytes, 5);
    // The short form has no version field, so dfuVersion keeps its initial value.
    if (length >= kDfuFunctionalDescriptorLength) descriptor.dfuVersion = Little16(bytes, 7);
    return descriptor;
}

DfuVersionCheck CheckDfuVersion(std::uint16_t bcdDfuVersion) {
    // Both ends count: 0x011A passes, 0x0110 is Unsupported.
    if (bcdDfuVersion >= 0x011A && bcdDfuVersion <= 0x011F) return DfuVersionCheck::Dfuse;
    if (bcdDfuVersion == 0) return DfuVersionCheck::NotReported;
    return DfuVersionCheck::Unsupported;
}

}  // namespace qv::dfu
