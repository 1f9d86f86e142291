// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The DFU functional descriptor (type 0x21) a DFU interface carries, and the
// protocol-version check that decides whether the DfuSe commands may be used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace qv::dfu {

inline constexpr std::uint8_t kDfuFunctionalDescriptorType = 0x21;
inline constexpr std::size_t kDfuFunctionalDescriptorLength = 9;

struct DfuFunctionalDescriptor {
    std::uint8_t attributes = 0;
    std::uint16_t detachTimeoutMs = 0;
    // Largest payload of one download or upload block.
    std::uint16_t transferSize = 0;
    // BCD; 0 when the descriptor is the 7-byte form that predates the field.
    std::uint16_t dfuVersion = 0;

    bool CanDownload() const { return (attributes & 0x01) != 0; }
    bool CanUpload() const { return (attributes & 0x02) != 0; }
    bool ManifestationTolerant() const { return (attributes & 0x04) != 0; }
    bool WillDetach() const { return (attributes & 0x08) != 0; }

    friend bool operator==(const DfuFunctionalDescriptor&, const DfuFunctionalDescriptor&) = default;
};

// Reads the descriptor at the start of `bytes`. Nothing when the type is not
// 0x21, when bLength is below 7 (too short for wTransferSize) or when bLength
// claims more bytes than were received. A bLength of 7 or 8 decodes with
// version 0, as the zero-filled nine bytes would read; bytes past bLength are
// not looked at.
std::optional<DfuFunctionalDescriptor> DecodeFunctionalDescriptor(std::span<const std::uint8_t> bytes);

enum class DfuVersionCheck {
    Dfuse,        // 0x011A..0x011F: DfuSe's version 1.1a, the memory layout may be read
    NotReported,  // 0: nothing is said and no layout is read
    Unsupported,  // anything else, plain DFU 1.1 (0x0110) among them
};

DfuVersionCheck CheckDfuVersion(std::uint16_t bcdDfuVersion);

}  // namespace qv::dfu
