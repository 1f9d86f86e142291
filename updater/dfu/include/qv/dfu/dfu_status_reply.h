// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The reply to DFU_GETSTATUS: six bytes the device sends, read with their own
// bound checks because they come from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "qv/dfu/dfu_protocol.h"

namespace qv::dfu {

inline constexpr std::size_t kStatusReplyLength = 6;

struct DfuStatusReply {
    DfuStatus status = DfuStatus::Ok;
    // How long the host waits before the next GETSTATUS (24 bits on the wire).
    std::uint32_t pollTimeoutMs = 0;
    DfuState state = DfuState::AppIdle;
    // Index of a string descriptor describing the status; 0 for none.
    std::uint8_t stringIndex = 0;

    friend bool operator==(const DfuStatusReply&, const DfuStatusReply&) = default;
};

// Nothing unless the reply is exactly six bytes: a short reply leaves the
// state unknown, and a longer one is not a GETSTATUS reply. Status and state
// bytes outside the named values are kept as they are.
std::optional<DfuStatusReply> DecodeStatusReply(std::span<const std::uint8_t> reply);

}  // namespace qv::dfu
