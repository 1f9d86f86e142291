// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Arbitrary generator waveforms from text: one period of N values (2 to
// 65536) in -1..1, separated by commas, semicolons, blanks or line ends.
// Lines starting with '#' are comments; a first line that is not numbers is
// taken as a column header. The period is resampled to the instrument's 512
// points (linearly, wrapping from the last value back to the first).
#pragma once

#include <array>
#include <string_view>

namespace qv::client {

inline constexpr int kArbitraryWavePoints = 512;
inline constexpr int kMaxWaveFileValues = 65536;

using ArbitraryWave = std::array<float, kArbitraryWavePoints>;

// Throws RequestError (Field::kWaveform) with the line of the first bad value.
ArbitraryWave ParseWaveformCsv(std::string_view text);

}  // namespace qv::client
