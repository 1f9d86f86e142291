// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A DfuSe firmware file as values: the ids of its DFU suffix and its images,
// one per target (alternate setting of the device's DFU interface), each a
// list of elements that are written at their addresses.
//
// The types are plain values: copying an image is the independent duplicate
// that an upgrade keeps for its download phase while the original is used for
// erasing. Reading and writing the bytes: dfuse_file_reader.h and
// dfuse_file_writer.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::dfu {

// A run of bytes that belongs at `address` of the target's memory.
struct DfuImageElement {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> data;

    bool operator==(const DfuImageElement&) const = default;
};

// Everything a file holds for one target.
struct DfuImage {
    std::uint8_t alternate = 0;  // the alternate setting the image is written through
    bool named = false;          // the file gives the target a name
    std::string name;            // at most 255 bytes, no NUL; empty when not named
    std::vector<DfuImageElement> elements;

    bool operator==(const DfuImage&) const = default;
};

// The device release a file is made for when any will do.
inline constexpr std::uint16_t kAnyDeviceRelease = 0xFFFF;

struct DfuFile {
    std::uint16_t deviceRelease = kAnyDeviceRelease;  // bcdDevice of the suffix
    std::uint16_t productId = 0;
    std::uint16_t vendorId = 0;
    std::vector<DfuImage> images;  // at most 255

    bool operator==(const DfuFile&) const = default;
};

}  // namespace qv::dfu
