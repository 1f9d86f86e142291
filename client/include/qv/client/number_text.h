// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Numbers as text for machine-read output: shortest "%.Ng" form that keeps
// the value; NaN and infinities have no number form and are left to the
// format's own convention.
#pragma once

#include <charconv>
#include <string>

namespace qv::client {

// Samples come from 8-bit codes through a single-precision scale: 9 digits
// hold them exactly; times and measurements keep 12.
inline constexpr int kSampleDigits = 9;
inline constexpr int kValueDigits = 12;

// Appends the "%.*g" form of `value`: to_chars gives printf's digits without
// its cost, which shows when a capture writes millions of samples.
inline void AppendNumber(std::string& text, double value, int digits) {
    char buffer[40];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    text.append(buffer, end.ptr);
}

inline std::string NumberText(double value, int digits) {
    std::string text;
    AppendNumber(text, value, digits);
    return text;
}

}  // namespace qv::client
