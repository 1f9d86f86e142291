// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reading one waveform frame from the instrument.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

// The device's raw acquisition buffer, and the part of it cleared before each read.
inline constexpr std::size_t kAcqBufferSize = 61441;
inline constexpr std::size_t kAcqClearedBytes = 24576;
// How long the instrument may answer "no frame yet", and the pause between asks.
inline constexpr std::uint32_t kNotReadyLimitMs = 2000;
inline constexpr std::uint32_t kNotReadyPauseMs = 100;

// However the instrument paces its answers, a whole frame read gives up after
// a base (time to prepare the frame, the not-ready answers over USB included)
// plus 1 ms per sample byte: 4.2 s for one channel, 5.4 s for two. It then
// fails as a short frame does. Over TCP the receive under way at the limit may
// still take up to the link's receive time-out; over USB the chunk under way
// its transfer limits.
inline constexpr std::uint32_t kFrameReadBaseMs = 3000;
inline constexpr std::uint32_t kFrameReadMsPerByte = 1;
constexpr std::uint32_t FrameReadLimitMs(std::uint32_t frameBytes) {
    return kFrameReadBaseMs + frameBytes * kFrameReadMsPerByte;
}

// Reads one frame for the enabled channels of the cached settings and unpacks
// 1200 samples into the array of each enabled channel (a disabled channel's
// array is not touched and may be null). Over USB in 64-byte chunks, over TCP
// in one exchange. Ok also when no channel is enabled, without any traffic;
// on failure the arrays may hold partial data.
Status ReadScopeFrame(Device& device, std::int16_t* out1, std::int16_t* out2);

// Process-wide counters of TCP frame reads, for the diagnostic lines.
struct TcpFrameStatistics {
    std::uint32_t reads;
    std::uint32_t failures;
    std::uint32_t firstReadTick;
};
TcpFrameStatistics TcpFrameStats();

}  // namespace qv::hard
