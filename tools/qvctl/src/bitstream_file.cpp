// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "bitstream_file.h"

#include <fstream>

#include "errors.h"
#include "qv/client/fpga_update.h"
#include "qv/portable/utf8_path.h"

namespace qvctl {

std::vector<std::uint8_t> ReadBitstream(const std::string& path) {
    using qv::client::kMaxBitstreamBytes;
    std::ifstream file(qv::portable::PathFromUtf8(path), std::ios::binary);
    if (!file) throw UsageError("cannot open '" + path + "'");
    std::vector<std::uint8_t> data;
    char chunk[65536];
    // The last read usually fills only part of the chunk and fails the stream, so gcount() is what
    // keeps that tail from being lost.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        data.insert(data.end(), chunk, chunk + file.gcount());
        // Stopping at the first chunk past the limit keeps a huge file from being read whole into
        // memory; the check below then rejects it.
        if (data.size() > kMaxBitstreamBytes) break;
    }
    if (data.empty() || data.size() > kMaxBitstreamBytes) {
        throw UsageError("'" + path + "': a bitstream holds 1 to " + std::to_string(kMaxBitstreamBytes) + " bytes");
    }
    return data;
}

}  // namespace qvctl
