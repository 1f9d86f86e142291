// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Small independent utilities for display programs, one source file each.
#pragma once

#include <cstdint>

#include "QVSoftDll.h"

namespace qv::soft {

// alt_merge.cpp
void merge_alternate(std::uint16_t* out, const std::uint16_t* const* records, unsigned recordCount,
                     std::uint32_t count, std::uint16_t triggerPercent);

// screen_map.cpp
QVPoint trace_point(QVRect rect, std::int32_t x, std::int16_t offset, std::uint16_t value);
// Takes a point of the kind trace_point returns. The result is signed, and shown and length are
// separate counts, so they must not be swapped.
std::int32_t trace_point_index(QVRect rect, QVPoint point, std::uint32_t shown, std::uint32_t length,
                               std::uint16_t percent);
std::int32_t knob_scale(std::int32_t x, std::int32_t y);

// sample_rate.cpp
double time_per_division(std::uint16_t timeBase);
// The rate depends on the whole channelMask and not just on the channel asked for.
std::uint32_t sample_rate(std::uint16_t timeBase, std::uint16_t channelMask, std::uint16_t channel);
// Expects a time per division, the double that time_per_division returns, not a timeBase code.
double fft_sample_rate(double timePerDiv);
// Takes the timeBase code itself, unlike fft_sample_rate.
double mini_scope_fft_sample_rate(std::uint16_t timeBase, std::uint16_t divisor, std::uint16_t mode);

// channel_math.cpp: false for an unknown operation (nothing written).
bool channel_math(std::uint16_t op, const std::int16_t* a, const std::int16_t* b, std::int16_t* out,
                  std::uint32_t count);

// decimate.cpp
void choose_min_max(const std::uint16_t* samples, std::uint32_t count, std::uint32_t n, std::uint16_t* out,
                    std::uint32_t m);

// fft_source.cpp: false when centre < 300 (nothing written).
bool fft_source(const std::uint16_t* samples, std::uint32_t centre, std::uint16_t* out);

// pass_fail.cpp
void pass_fail_mask(const std::int16_t* samples, std::uint32_t count, std::int16_t* mask, float hTol, float vTol);
// mask holds two limits per sample, the upper at 2 * i and the lower at 2 * i + 1, so it needs 2 *
// count entries.
bool pass_fail(const std::int16_t* mask, const std::int16_t* samples, std::uint32_t count);

// square_wave.cpp
std::uint32_t adjust_square_wave(std::uint16_t* samples, std::uint32_t count);

}  // namespace qv::soft
