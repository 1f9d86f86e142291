// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A request under construction: the zeroed 64-byte packet buffer and the
// number of its bytes that go to SendRequest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "protocol/wire.h"

namespace qv::hard {

struct Request {
    std::array<std::uint8_t, wire::kPacketSize> bytes{};
    std::size_t length = 0;
};

// Header bytes 1 to 4 filled, everything else zero; `length` bytes are sent and
// the length byte says the same (the few commands that differ adjust it).
inline Request MakeRequest(std::uint8_t group, std::uint8_t direction, std::uint8_t code,
                           std::uint8_t length = wire::kStandardLength) {
    Request r;
    r.bytes[wire::kLengthOffset] = length;
    r.bytes[wire::kGroupOffset] = group;
    r.bytes[wire::kDirectionOffset] = direction;
    r.bytes[wire::kCodeOffset] = code;
    r.length = length;
    return r;
}

// A reply as ReadReply delivers it: zeroed 64-byte buffer and the count received.
struct Reply {
    std::array<std::uint8_t, wire::kPacketSize> bytes{};
    std::int32_t received = 0;
};

inline void PutLe16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint16_t GetLe16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t GetLe32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace qv::hard
