// Numbers as text for machine-read output: shortest "%.Ng" form that keeps
// the value; NaN and infinities have no number form and are left to the
// format's own convention.
#pragma once

#include <cstdio>
#include <string>

namespace qvctl {

// Samples come from 8-bit codes through a single-precision scale: 9 digits
// hold them exactly; times and measurements keep 12.
inline constexpr int kSampleDigits = 9;
inline constexpr int kValueDigits = 12;

inline std::string NumberText(double value, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace qvctl
