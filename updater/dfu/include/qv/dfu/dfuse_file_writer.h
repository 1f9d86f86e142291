// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Writing a DfuSe file.
//
// The prefix's image size is written as the file size without the suffix
// (prefix and targets), the reading every reader accepts; the suffix carries
// bcdDFU 0x011A and the CRC of dfu_crc32.h. A named image gets the named flag
// 1 and its name NUL-padded; an unnamed one gets flag 0 and a zeroed name
// field whatever its `name` says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "qv/dfu/dfuse_file.h"

namespace qv::dfu {

// The bytes of `file`. Throws std::invalid_argument for what the format
// cannot hold: more than 255 images, a name longer than 255 bytes or with a
// NUL in it, an element running past the 32-bit address space, a target
// larger than 4 GiB.
std::vector<std::uint8_t> SerializeDfuFile(const DfuFile& file);

// Writes the bytes of `file` to `path` atomically (a temporary file in the
// same folder, then a rename): readers see the old file or the whole new one.
// Returns an empty text on success, otherwise the path and the reason.
std::string SaveDfuFile(const DfuFile& file, const std::filesystem::path& path);

}  // namespace qv::dfu
