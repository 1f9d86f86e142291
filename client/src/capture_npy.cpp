// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstring>
#include <string>

#include "qv/client/capture_writers.h"

namespace qv::client {
namespace {

// Format version 1.0: magic, version, a 16-bit little-endian header length,
// then a Python dict literal padded with blanks and a line feed so that the
// data starts on a 64-byte boundary.
std::string NpyHeader(std::size_t frames, std::size_t rows, std::size_t samples) {
    std::string dict = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(frames) + ", " +
                       std::to_string(rows) + ", " + std::to_string(samples) + "), }";
    constexpr std::size_t kPreamble = 10;
    constexpr std::size_t kAlignment = 64;
    const std::size_t unpadded = kPreamble + dict.size() + 1;
    dict.append((kAlignment - unpadded % kAlignment) % kAlignment, ' ');
    dict += '\n';
    std::string header("\x93NUMPY\x01\x00", 8);
    header += static_cast<char>(dict.size() & 0xFF);
    header += static_cast<char>(dict.size() >> 8);
    return header + dict;
}

void WriteLittleEndian(double value, std::ostream& out) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    out.write(bytes, sizeof bytes);
}

}  // namespace

void WriteCaptureNpy(const Capture& capture, std::ostream& out) {
    const std::size_t samples = capture.time.size();
    out << NpyHeader(capture.frames.size(), 1 + capture.channels.size(), samples);
    for (const Frame& frame : capture.frames) {
        for (double t : capture.time) WriteLittleEndian(t, out);
        for (const ChannelFrame& channel : frame.channels) {
            for (std::size_t i = 0; i < samples; ++i) {
                WriteLittleEndian(i < channel.volts.size() ? channel.volts[i] : 0.0, out);
            }
        }
    }
}

}  // namespace qv::client
