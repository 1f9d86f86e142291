// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <cstring>

#include "qv/client/sigrok_session.h"

namespace qv::client {

static_assert(sizeof(float) == 4 && sizeof(std::uint32_t) == 4);

// Shifting the bit pattern, instead of copying memory, gives the same bytes on any host: 1.0f is
// 0x3F800000 and becomes 00 00 80 3F.
std::vector<std::uint8_t> LittleEndianFloats(const std::vector<float>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], 4);
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return bytes;
}

// Reverses LittleEndianFloats. Empty input gives an empty vector; nullopt is kept for a length
// that is not a multiple of 4.
std::optional<std::vector<float>> FloatsOfLittleEndian(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 4 != 0) return std::nullopt;
    std::vector<float> values(bytes.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) bits |= std::uint32_t{bytes[i * 4 + b]} << (8 * b);
        std::memcpy(&values[i], &bits, 4);
    }
    return values;
}

}  // namespace qv::client
