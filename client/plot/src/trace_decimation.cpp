// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/plot/trace_decimation.h"

#include <algorithm>
#include <cmath>

namespace qv::client::plot {
namespace {

// Index range of the samples whose x lies in [xBegin, xEnd).
struct SampleSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

SampleSpan SpanOf(const UniformTrace& trace, double leftTime, double pixelsPerSecond, double xBegin, double xEnd) {
    const double step = trace.interval * pixelsPerSecond;  // pixels per sample
    const double x0 = (trace.firstTime - leftTime) * pixelsPerSecond;
    const auto index = [&](double x) {
        // Rounding up finds the first sample at or right of x. With 0.25 pixels per sample and x0
        // = -10, x = 0 gives 40 and x = 1 gives 44, so column 0 holds samples 40 to 43.
        const double i = std::ceil((x - x0) / step);
        // Catches NaN as well as positions before the first sample; converting either to size_t
        // would be undefined.
        if (!(i > 0.0)) return std::size_t{0};
        // Limited to the count while still a double, because a huge value would not fit the
        // integer type.
        return static_cast<std::size_t>(std::min(i, static_cast<double>(trace.count)));
    };
    return {index(xBegin), index(xEnd)};
}

void LineThrough(const UniformTrace& trace, double leftTime, double pixelsPerSecond, int width, DecimatedTrace& out) {
    SampleSpan span = SpanOf(trace, leftTime, pixelsPerSecond, 0.0, width);
    // One neighbour on each side, so that a line still crosses the screen when both samples around
    // it lie outside and the span itself is empty.
    if (span.begin > 0) --span.begin;
    if (span.end < trace.count) ++span.end;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        out.pointX.push_back(static_cast<float>((trace.firstTime + i * trace.interval - leftTime) * pixelsPerSecond));
        out.pointValue.push_back(trace.values[i]);
    }
}

void ColumnsOf(const UniformTrace& trace, double leftTime, double pixelsPerSecond, int width, DecimatedTrace& out) {
    out.columns.reserve(static_cast<std::size_t>(width));
    bool havePrevious = false;
    float previousLast = 0.0f;
    SampleSpan span = SpanOf(trace, leftTime, pixelsPerSecond, 0.0, 1.0);
    for (int x = 0; x < width; ++x) {
        // Each column ends where the next begins, by the same calculation, so no sample is counted
        // twice or dropped between columns.
        const std::size_t next = SpanOf(trace, leftTime, pixelsPerSecond, x + 1.0, x + 2.0).begin;
        span.end = next;
        if (span.begin < span.end) {
            const auto [low, high] = std::minmax_element(trace.values + span.begin, trace.values + span.end);
            TraceColumn column{x, *low, *high};
            // If the last sample before was 0.2 and this column spans 0.5 to 0.9, its low becomes
            // 0.2 and the two lines meet. Columns without samples add no entry, and the joint then
            // reaches back across them.
            if (havePrevious) {
                column.low = std::min(column.low, previousLast);
                column.high = std::max(column.high, previousLast);
            }
            out.columns.push_back(column);
            // Taken from the samples, not from the widened column, so one joint does not carry
            // over into the next.
            previousLast = trace.values[span.end - 1];
            havePrevious = true;
        }
        span.begin = next;
    }
}

}  // namespace

DecimatedTrace Decimate(const UniformTrace& trace, double leftTime, double pixelsPerSecond, int width) {
    DecimatedTrace out;
    // The negated comparisons also reject NaN. A positive interval and scale keep the division in
    // SpanOf away from zero.
    if (trace.values == nullptr || trace.count == 0 || width <= 0 || !(trace.interval > 0.0) ||
        !(pixelsPerSecond > 0.0) || !std::isfinite(trace.firstTime) || !std::isfinite(leftTime)) {
        return out;
    }
    const SampleSpan shown = SpanOf(trace, leftTime, pixelsPerSecond, 0.0, width);
    // At width 1000, 1999 visible samples become a line and 2000 become columns. The column form
    // therefore always has entries, which is how PaintTrace tells the two apart.
    if (shown.end - shown.begin < 2 * static_cast<std::size_t>(width)) {
        LineThrough(trace, leftTime, pixelsPerSecond, width, out);
    } else {
        ColumnsOf(trace, leftTime, pixelsPerSecond, width, out);
    }
    return out;
}

}  // namespace qv::client::plot
