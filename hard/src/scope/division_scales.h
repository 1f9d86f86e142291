// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's 1-2-5 index scales for volts/div and time/div.
#pragma once

#include <cstdint>

namespace qv::hard {

// 1, 2, 5 for an index step of 0, 1, 2 modulo 3.
inline constexpr double ScaleMantissa(int step) { return step % 3 == 0 ? 1.0 : step % 3 == 1 ? 2.0 : 5.0; }

// The double nearest to 10^e, the same on every platform.
double PowerOfTen(int e);

// Time/div index t: 10^((t + 2) / 3) x m nanoseconds, so 0 -> 5 ns, 3 -> 50 ns, 7 -> 1 us.
double NanosecondsPerDivision(std::uint8_t timeDiv);

// Volts/div index v: 10^(v / 3 + 1) x m millivolts, so 0 -> 10 mV, 5 -> 500 mV, 10 -> 20 V.
double MillivoltsPerDivision(std::uint8_t volt);

}  // namespace qv::hard
