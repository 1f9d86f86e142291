// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reading a DfuSe file from outside bytes.
//
// A file is accepted only when every part is consistent: the "DfuSe" prefix
// (version 0x01), each "Target" prefix, each element, and the 16-byte suffix
// ("UFD" signature, length 16, bcdDFU 0x011A, the CRC of dfu_crc32.h). The
// targets must fill the bytes between the prefix and the suffix exactly; a
// target's size must equal what its elements take (with their 8-byte
// headers); an element may not run past the 32-bit address space. Whatever
// the fields say, nothing is read past the given bytes and nothing is
// allocated for a field before it has been checked against the bytes left.
//
// The prefix's image size: tools disagree on whether it counts the suffix.
// Both readings are accepted, the file size without the suffix (prefix and
// targets: the stricter reading, and the one the writer uses) and the whole
// file size. Any other value is refused.
//
// bcdDFU: DfuSe files carry 0x011A (DFU 1.1 with the DfuSe extension); a
// file that says plain DFU 1.0/1.1 or anything else does not promise the
// DfuSe layout and is refused with that reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "qv/dfu/dfuse_file.h"

namespace qv::dfu {

// LoadDfuFile refuses larger files; ARM firmware images are far smaller.
inline constexpr std::size_t kMaxDfuFileSize = 16u * 1024u * 1024u;

// The outcome of reading a file: the file, or why it was refused.
struct DfuFileResult {
    DfuFile file;       // meaningful only when ok()
    std::string error;  // empty when the file was accepted
    // What the reader found beside the model, for showing to people.
    std::uint32_t crc = 0;                // the suffix CRC (it matched)
    bool imageSizeCountsSuffix = false;   // the prefix used the whole-file reading

    bool ok() const noexcept { return error.empty(); }
};

// Reads the DfuSe file held in `bytes`.
DfuFileResult ParseDfuFile(std::span<const std::uint8_t> bytes);

// Reads the file at `path` (at most kMaxDfuFileSize bytes) and parses it; an
// error names the path and the reason.
DfuFileResult LoadDfuFile(const std::filesystem::path& path);

}  // namespace qv::dfu
