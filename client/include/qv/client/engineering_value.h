// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Numbers as people write them for instruments: "1k", "2.5M", "500m", "20n",
// optionally followed by the quantity's unit ("500mV", "1us", "10kHz").
#pragma once

#include <string>
#include <string_view>

namespace qv::client {

// Parses `text` as a finite number with an optional SI prefix (p n u µ m k M G)
// and an optional trailing `unit`. Throws RequestError (Field::kNumber, `what` as its detail) when the
// text is not such a number.
double ParseEngineering(std::string_view text, std::string_view unit, std::string_view what);

// 0.001234 with unit "V" -> "1.234 mV"; `digits` significant digits. NaN
// gives "--", infinities "inf".
std::string FormatEngineering(double value, std::string_view unit, int digits = 4);

}  // namespace qv::client
