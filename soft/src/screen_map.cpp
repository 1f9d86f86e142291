// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <cmath>

#include "capture.h"
#include "utilities.h"

namespace qv::soft {

// Converts between sample values, screen points and record indices, and turns a point on a round
// knob into a 0 to 100 setting. Heights and widths are taken in 64 bits so that extreme rectangles
// cannot overflow.
QVPoint trace_point(QVRect rect, std::int32_t x, std::int16_t offset, std::uint16_t value) {
    const double height = static_cast<double>(static_cast<std::int64_t>(rect.bottom) - rect.top);
    const double step = static_cast<double>(static_cast<int>(value) - static_cast<int>(offset));
    const double y = height * 0.00392156862745098 * step + static_cast<double>(rect.top);
    return QVPoint{x, trunc_i32(y)};
}

std::int32_t trace_point_index(QVRect rect, QVPoint point, std::uint32_t shown, std::uint32_t length,
                               std::uint16_t percent) {
    std::int32_t x = point.x;
    if (x < rect.left) x = rect.left;
    if (x > rect.right) x = rect.right;
    const std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
    // A rectangle without width has every point at its left edge.
    const double ratio = width == 0 ? 0.0 : static_cast<double>(static_cast<std::int64_t>(x) - rect.left) / static_cast<double>(width);
    const double hidden = static_cast<double>(static_cast<std::uint32_t>(length - shown));
    // Samples not shown are split by the percentage: halfway across 400 shown of 1000 at 50
    // percent gives 200 + 300 = 500.
    const double index = ratio * static_cast<double>(shown) + hidden * static_cast<double>(percent) * 0.01;
    return trunc_i32(index);
}

std::int32_t knob_scale(std::int32_t x, std::int32_t y) {
    const double angle = std::atan2(static_cast<double>(x) - 43.5, 42.5 - static_cast<double>(y));
    // The angle is 0 straight up and grows clockwise, so a full turn spans 0 to 100. Dropping 12.5
    // at each end and stretching by 4/3 leaves the bottom quarter dead: pointing right gives 75,
    // then 83.
    const double v = (angle * 15.915494309189535 + 50.0 - 12.5) * 1.3333333333333333;
    if (v < 0.0) return 0;
    if (v > 100.0) return 100;
    return static_cast<std::int32_t>(v);
}

}  // namespace qv::soft
