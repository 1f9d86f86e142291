// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The sample rate that belongs to a time base: 100 samples per division,
// limited by what the instrument's converters deliver.
#pragma once

#include <cstdint>

namespace qv::hard {

// Samples per second for the time/div index and the number of enabled channels.
double SampleRate(std::uint8_t timeDiv, int channels);

}  // namespace qv::hard
