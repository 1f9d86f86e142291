// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/frame_format.h"

#include <cstring>

#include "protocol/wire.h"
#include "scope/setting_value_codec.h"

namespace qv::hard {

namespace {

// Bytes of acquisition memory the instrument keeps per channel count, over TCP.
constexpr double kTcpMemoryOneChannel = 3072;
constexpr double kTcpMemoryTwoChannels = 6144;

}  // namespace

// A is the share of the N sample bytes given by the trigger fraction and B is the remainder. Two
// channels with the trigger at 0.25 give N = 2400, A = 600 and B = 1800.
FrameWindow UsbFrameWindow(int channels, float triggerHPos) {
    const std::uint32_t n = FrameSampleBytes(channels);
    const auto a = static_cast<std::int16_t>(TruncToInt32(n * static_cast<double>(triggerHPos)));
    const auto b = static_cast<std::uint16_t>(static_cast<std::int32_t>(n) - a);
    return {static_cast<std::uint16_t>(a), b};
}

FrameWindow TcpFrameWindow(int channels, float triggerHPos) {
    const std::uint32_t n = FrameSampleBytes(channels);
    const double h = triggerHPos;
    const double memory = channels == 1 ? kTcpMemoryOneChannel : kTcpMemoryTwoChannels;
    // Slides linearly from the whole memory size at fraction 0 to N at fraction 1. One channel at
    // 0.5 gives 1536 + 600 = 2136.
    std::int32_t a = TruncToInt32(memory * (1.0 - h) + n * h);
    // One channel at 0.0625 gives 2955, which goes out as 2956. Comparing with 0 rather than 1
    // catches negative odd values too.
    if (a % 2 != 0) a += 1;
    return {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(n)};
}

std::array<std::uint8_t, 64> EncodeFrameRequest(std::uint8_t startByte, FrameWindow window) {
    std::array<std::uint8_t, 64> packet{};
    packet[wire::kStartOffset] = startByte;
    packet[wire::kLengthOffset] = wire::kStandardLength;
    packet[wire::kGroupOffset] = wire::kGroupScope;
    packet[wire::kDirectionOffset] = wire::kDirectionQuery;
    packet[wire::kCodeOffset] = wire::scope::kFrame;
    // Both window values go out low byte first: A = 600 is 0x0258, sent as 0x58 and then 0x02.
    packet[wire::kParamOffset] = static_cast<std::uint8_t>(window.a);
    packet[wire::kParamOffset + 1] = static_cast<std::uint8_t>(window.a >> 8);
    packet[wire::kParamOffset + 2] = static_cast<std::uint8_t>(window.b);
    packet[wire::kParamOffset + 3] = static_cast<std::uint8_t>(window.b >> 8);
    packet[wire::kParamOffset + 4] = wire::scope::kFrameRequestTail;
    return packet;
}

bool IsNotReadyChunk(const std::uint8_t* chunk) {
    // Reads the full pattern length, so the chunk must have that many readable bytes however short
    // the reply was.
    return std::memcmp(chunk, wire::scope::kNotReadyPattern, sizeof wire::scope::kNotReadyPattern) == 0;
}

std::int16_t BalanceOddEven(std::int16_t* values, int count) {
    if (count <= 0) return 0;
    std::int32_t even = 0;
    std::int32_t odd = 0;
    for (int i = 0; i < count; ++i) (i % 2 == 0 ? even : odd) += values[i];
    const std::int32_t diff = even - odd;
    if (diff == 0) return 0;
    // Odd samples are shifted by half and even ones by the rest of full, so the two shifts add up
    // to full despite truncation. For 1200 values and a diff of 3600, odd samples gain 1 and even
    // ones lose 2.
    const std::int32_t half = diff / (2 * count);
    const std::int32_t full = diff / count;
    for (int i = 0; i < count; ++i) {
        if (i % 2 != 0) {
            values[i] = static_cast<std::int16_t>(values[i] + half);
        } else {
            values[i] = static_cast<std::int16_t>(values[i] - (full - half));
        }
    }
    return static_cast<std::int16_t>(diff);
}

void UnpackFrame(const std::uint8_t* samples, bool ch1On, bool ch2On, std::uint8_t timeDiv,
                 std::int16_t* out1, std::int16_t* out2) {
    if (ch1On && ch2On) {
        for (int i = 0; i < kFrameSamples; ++i) {
            // A raw 255 becomes 287 and a raw 0 becomes -31, which is outside the 8-bit range and
            // needs the signed 16-bit output.
            out1[i] = static_cast<std::int16_t>((samples[2 * i] - 128) * 1.25 + 128.5);
            out2[i] = static_cast<std::int16_t>((samples[2 * i + 1] - 128) * 1.25 + 128.5);
        }
        return;
    }
    // At most one channel is on from here; with none, nothing is written.
    std::int16_t* out = ch1On ? out1 : ch2On ? out2 : nullptr;
    if (out == nullptr) return;
    for (int i = 0; i < kFrameSamples; ++i) {
        out[i] = static_cast<std::int16_t>((samples[i] - 128) * 1.28 + 128.5);
    }
    // From 1 us/div on the frame no longer interleaves two converters.
    if (timeDiv < 7) BalanceOddEven(out, kFrameSamples);
}

}  // namespace qv::hard
