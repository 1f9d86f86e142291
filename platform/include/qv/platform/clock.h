// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Milliseconds tick count and sleeps.
//
// The tick count wraps at 2^32 ms (about 49.7 days), so intervals are always
// taken as `now - then` in unsigned 32-bit arithmetic. Tests replace the tick
// source and the sleep to make pacing and silence thresholds deterministic.
#pragma once

#include <cstdint>

namespace qv::platform {

// Milliseconds of a monotonic clock, truncated to 32 bits.
std::uint32_t TickCount();

// Blocks the calling thread for `ms` milliseconds.
void SleepMs(std::uint32_t ms);

using TickSource = std::uint32_t (*)();
using SleepFunction = void (*)(std::uint32_t ms);

// Replace the tick source / the sleep; null restores the real one. Not meant
// to be switched while other threads use the clock.
void OverrideTickSource(TickSource source);
void OverrideSleep(SleepFunction sleep);

}  // namespace qv::platform
