// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A small DfuSe file spelled out byte by byte from the format description,
// independent of the writer: two targets, the first named with two elements,
// the second unnamed with one empty element. Its CRC was computed with an
// independent CRC-32 (zlib's, inverted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "qv/dfu/dfuse_file.h"

namespace qv::dfu::test {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }

inline void AppendText(Bytes& out, std::string_view text, std::size_t field = 0) {
    out.insert(out.end(), text.begin(), text.end());
    if (field > text.size()) out.insert(out.end(), field - text.size(), 0);
}

// Offsets into the reference file, for the tests that corrupt it.
inline constexpr std::size_t kReferenceSize = 605;
inline constexpr std::size_t kImageSizeAt = 6;
inline constexpr std::size_t kTargetCountAt = 10;
inline constexpr std::size_t kTarget0At = 11;
inline constexpr std::size_t kTarget1At = 11 + 274 + 22;
inline constexpr std::size_t kTargetSizeField = 266;      // from a target's start
inline constexpr std::size_t kElementCountField = 270;    // from a target's start
inline constexpr std::size_t kTarget0Element0At = kTarget0At + 274;
inline constexpr std::size_t kTarget0Element1At = kTarget0Element0At + 8 + 4;
inline constexpr std::size_t kSuffixAt = kReferenceSize - 16;

inline Bytes ReferenceFile() {
    Bytes file;
    AppendText(file, "DfuSe");
    Append(file, {0x01, 0x4D, 0x02, 0x00, 0x00, 0x02});  // version 1, image size 589, 2 targets

    AppendText(file, "Target");
    Append(file, {0x00, 0x01, 0x00, 0x00, 0x00});  // alternate 0, named
    AppendText(file, "Internal Flash", 255);
    Append(file, {22, 0, 0, 0, 2, 0, 0, 0});  // target size 22, 2 elements
    Append(file, {0x00, 0x00, 0x00, 0x08, 4, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF});
    Append(file, {0x00, 0x40, 0x00, 0x08, 2, 0, 0, 0, 0x12, 0x34});

    AppendText(file, "Target");
    Append(file, {0x01, 0x00, 0x00, 0x00, 0x00});  // alternate 1, not named
    AppendText(file, "", 255);
    Append(file, {8, 0, 0, 0, 1, 0, 0, 0});  // target size 8, 1 element
    Append(file, {0x00, 0x78, 0xFF, 0x1F, 0, 0, 0, 0});

    Append(file, {0x00, 0x22, 0x11, 0xDF, 0x83, 0x04, 0x1A, 0x01});  // bcdDevice, idProduct, idVendor, bcdDFU
    AppendText(file, "UFD");
    Append(file, {16, 0xCA, 0x62, 0x9E, 0x1D});  // length, CRC 0x1D9E62CA
    return file;
}

// The model the reference file holds.
inline DfuFile ReferenceModel() {
    DfuFile file;
    file.deviceRelease = 0x2200;
    file.productId = 0xDF11;
    file.vendorId = 0x0483;
    file.images.push_back({0, true, "Internal Flash", {{0x08000000, {0xDE, 0xAD, 0xBE, 0xEF}}, {0x08004000, {0x12, 0x34}}}});
    file.images.push_back({1, false, "", {{0x1FFF7800, {}}}});
    return file;
}

}  // namespace qv::dfu::test
