// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The byte layout of a DfuSe file, shared by its reader and its writer. All
// numbers are little-endian.
//
//   prefix (11)         "DfuSe", version 0x01, image size (4), target count (1)
//   per target:
//     target prefix (274) "Target", alternate (1), named flag (4), name (255,
//                         NUL-padded), target size (4), element count (4)
//     per element:        address (4), size (4), the data
//   suffix (16)         bcdDevice, idProduct, idVendor, bcdDFU 0x011A (2 each),
//                       "UFD", length 16 (1), CRC (4)
//
// The target size counts the target's elements with their 8-byte headers,
// not the target prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::dfu::layout {

inline constexpr std::string_view kPrefixSignature = "DfuSe";
inline constexpr std::uint8_t kPrefixVersion = 0x01;
inline constexpr std::size_t kPrefixSize = 11;
inline constexpr std::size_t kPrefixImageSizeOffset = 6;
inline constexpr std::size_t kPrefixTargetCountOffset = 10;

inline constexpr std::string_view kTargetSignature = "Target";
inline constexpr std::size_t kTargetPrefixSize = 274;
inline constexpr std::size_t kTargetAlternateOffset = 6;
inline constexpr std::size_t kTargetNamedOffset = 7;
inline constexpr std::size_t kTargetNameOffset = 11;
inline constexpr std::size_t kTargetNameSize = 255;
inline constexpr std::size_t kTargetSizeOffset = 266;
inline constexpr std::size_t kTargetElementCountOffset = 270;

inline constexpr std::size_t kElementHeaderSize = 8;

inline constexpr std::size_t kSuffixSize = 16;
inline constexpr std::size_t kSuffixDeviceOffset = 0;
inline constexpr std::size_t kSuffixProductOffset = 2;
inline constexpr std::size_t kSuffixVendorOffset = 4;
inline constexpr std::size_t kSuffixBcdDfuOffset = 6;
inline constexpr std::size_t kSuffixSignatureOffset = 8;
inline constexpr std::size_t kSuffixLengthOffset = 11;
inline constexpr std::size_t kSuffixCrcOffset = 12;
// Stored in file order: the letters read backwards as "DFU".
inline constexpr std::string_view kSuffixSignature = "UFD";
// DfuSe files say the DfuSe extension of DFU 1.1 here.
inline constexpr std::uint16_t kDfuSeBcdDfu = 0x011A;

inline constexpr std::size_t kMaxTargets = 255;

}  // namespace qv::dfu::layout
