// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The waveform frame: which part of the acquisition the instrument is asked
// for, the request packet, the not-ready marker and the unpacking of the raw
// 8-bit samples into the library's signed 16-bit sample scale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv::hard {

inline constexpr int kFrameSamples = 1200;          // samples per channel and frame

// Sample bytes of a frame with `channels` enabled channels (interleaved for two).
constexpr std::uint32_t FrameSampleBytes(int channels) {
    return static_cast<std::uint32_t>(channels) * kFrameSamples;
}

// A and B of the frame request for the given channel count and horizontal
// trigger fraction (a cached float used in double precision).
struct FrameWindow {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
};
// USB: the frame is split at the trigger fraction, A + B = N.
FrameWindow UsbFrameWindow(int channels, float triggerHPos);
// TCP: A from the instrument's 3072 / 6144 byte memory, made even; B = N.
FrameWindow TcpFrameWindow(int channels, float triggerHPos);

// The 10-byte frame request in a zeroed 64-byte buffer; `startByte` is the
// 1-based chunk number over USB (the TCP link overwrites it).
std::array<std::uint8_t, 64> EncodeFrameRequest(std::uint8_t startByte, FrameWindow window);

// True when the first 12 bytes of a first chunk say "no frame yet".
bool IsNotReadyChunk(const std::uint8_t* chunk);

// Equalises the means of the even- and odd-indexed samples (one-channel
// frames at fast time bases come from two interleaved converters). Returns the
// even-minus-odd sum difference (low 16 bits); 0 means nothing changed.
std::int16_t BalanceOddEven(std::int16_t* values, int count);

// Unpacks N = channels x 1200 sample bytes into the arrays of the enabled
// channels (a disabled channel's array is not touched). One channel: factor
// 1.28, balanced when timeDiv < 7. Two channels: interleaved, factor 1.25.
void UnpackFrame(const std::uint8_t* samples, bool ch1On, bool ch2On, std::uint8_t timeDiv,
                 std::int16_t* out1, std::int16_t* out2);

}  // namespace qv::hard
