// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_status_reply.h"

namespace qv::dfu {

std::optional<DfuStatusReply> DecodeStatusReply(std::span<const std::uint8_t> reply) {
    if (reply.size() != kStatusReplyLength) return std::nullopt;
    DfuStatusReply decoded;
    decoded.status = static_cast<DfuStatus>(reply[0]);
    // The timeout is 24 bits, low byte first: E8 03 00 gives 1000 ms.
    decoded.pollTimeoutMs = static_cast<std::uint32_t>(reply[1]) | static_cast<std::uint32_t>(reply[2]) << 8 |
                            static_cast<std::uint32_t>(reply[3]) << 16;
    decoded.state = static_cast<DfuState>(reply[4]);
    decoded.stringIndex = reply[5];
    return decoded;
}

}  // namespace qv::dfu
