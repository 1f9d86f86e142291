// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One scope setting exchange with the instrument, and the waits that follow
// an autoset.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

// After an autoset the instrument is busy: the next setting command sleeps
// this long, then retries its send until the limit (counted from before the
// sleep) has passed, pausing between attempts (a slot without an instrument
// fails each send at once, and would otherwise spin for the whole limit).
inline constexpr std::uint32_t kAutoSetSettleMs = 500;
inline constexpr std::uint32_t kAutoSetLimitMs = 20000;
inline constexpr std::uint32_t kAutoSetRetryPauseMs = 50;

// Sends setting `number` with the low `width` bytes of `value` (set mode,
// write != 0) or asks for its current value (query mode). Gives the value
// sent, or the value of the reply, or why the send or the reply failed. A
// reply that echoes another setting number is shown through the message box
// and still used.
Outcome<std::uint32_t> ScopeSettingCommand(Device& device, std::int32_t value, std::uint8_t number, unsigned width,
                                           std::uint16_t write);

}  // namespace qv::hard
