// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reconstruction geometry of fast time bases: the interpolation ratio, where
// the caller's window starts in the interpolated record, the sin(x)/x
// stretch of one channel and the search for the trigger crossing in it.
#pragma once

#include <cstdint>

#include "qv/common/sinc.h"

namespace qv::hard {

// Capacity of the interpolated record of one channel (72 x 1024 points).
inline constexpr std::uint32_t kInterpWorkPoints = 73728;
// Shortest caller window: the filter's 21 taps.
inline constexpr std::uint32_t kMinReconstructLength = 21;

// Interpolated points per real sample for a time/div index and channel count;
// at or below 1 nothing is interpolated. 100 display points per division.
double InterpolationRatio(std::uint8_t timeDiv, int channels);

// True when a window of `length` points fits the interpolated record at
// ratio R (21 .. 73727 - R).
bool ReconstructLengthFits(std::uint32_t length, double ratio);

// Window start used when no trigger search runs.
std::int32_t DefaultWindowStart(std::uint32_t length, double ratio, double triggerHPos);

// Number of meaningful interpolated points (E) for the window geometry.
std::int32_t InterpolatedExtent(std::uint32_t length, double ratio);

// Start of the window of `length` points that puts the trigger crossing of
// the level 255 - level at the fraction triggerHPos of the window. `work`
// holds kInterpWorkPoints samples.
std::int32_t FindTriggerPoint(const std::int16_t* work, double triggerHPos, bool falling,
                              std::uint8_t level, std::uint32_t length, double ratio);

// A window start kept inside the work record, so that copying `length`
// points never leaves it (only settings outside the documented ranges need it).
std::uint32_t ClampWindowStart(std::int64_t start, std::uint32_t length);

// The sin(x)/x taps of one ratio, rebuilt only when the ratio changes. Each
// device owns one, so devices reconstructing at different ratios on
// different threads never share mutable state.
class SincTableCache {
public:
    const qv::common::SincTaps& ForRatio(double ratio);

private:
    qv::common::SincTaps taps_;
    bool built_ = false;
};

// Stretches `src` (length samples, the channel's frame) into `work`
// (kInterpWorkPoints samples) with the trigger fraction kept.
void SincInterpolate(const std::int16_t* src, std::int16_t* work, double triggerHPos, double ratio,
                     std::uint32_t length, SincTableCache& table);

}  // namespace qv::hard
