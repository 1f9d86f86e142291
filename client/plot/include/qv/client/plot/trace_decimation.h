// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A trace of any length drawn in time that follows the screen's width, not
// the record's: the points falling in one pixel column are reduced to the
// lowest and highest of them (min/max decimation), so every peak and dip
// stays visible and a 73,728-point record costs as much as 1,200.
#pragma once

#include <cstddef>
#include <vector>

namespace qv::client::plot {

// Samples at time first + i * interval.
struct UniformTrace {
    const float* values = nullptr;
    std::size_t count = 0;
    double firstTime = 0.0;
    double interval = 1.0;
};

// One pixel column: the rows spanned by its samples, widened to meet the
// column before so that the drawn trace has no gaps.
struct TraceColumn {
    int x = 0;
    float low = 0.0f;   // smallest value in the column (or the joint)
    float high = 0.0f;  // largest
};

struct DecimatedTrace {
    // Fewer samples than twice the columns: drawn as a line through them.
    std::vector<float> pointX;
    std::vector<float> pointValue;
    // Otherwise one entry per column that holds a sample, left to right.
    std::vector<TraceColumn> columns;
};

// `xOfTime(t) = (t - leftTime) * pixelsPerSecond` places samples; columns
// 0 .. width - 1 are kept, samples outside them are left out (the line form
// keeps one point beyond each edge so the line reaches it).
DecimatedTrace Decimate(const UniformTrace& trace, double leftTime, double pixelsPerSecond, int width);

}  // namespace qv::client::plot
