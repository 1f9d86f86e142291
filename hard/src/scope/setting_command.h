// One scope setting exchange with the instrument, and the waits that follow
// an autoset.
#pragma once

#include <cstdint>

namespace qv::hard {

// After an autoset the instrument is busy: the next setting command sleeps
// this long, then retries its send until the limit (counted from before the
// sleep) has passed, pausing between attempts (a slot without an instrument
// fails each send at once, and would otherwise spin for the whole limit).
inline constexpr std::uint32_t kAutoSetSettleMs = 500;
inline constexpr std::uint32_t kAutoSetLimitMs = 20000;
inline constexpr std::uint32_t kAutoSetRetryPauseMs = 50;

// Sends setting `number` with the low `width` bytes of `value` (set mode,
// write != 0) or asks for its current value (query mode). On success *out
// holds the value sent, or the value of the reply; returns 1, or 0 when the
// send or the reply failed (then *out is untouched). A reply that echoes
// another setting number is shown through the message box and still used.
std::int16_t ScopeSettingCommand(std::uint16_t dev, std::int32_t value, std::uint8_t number,
                                 std::uint32_t* out, unsigned width, std::uint16_t write);

}  // namespace qv::hard
