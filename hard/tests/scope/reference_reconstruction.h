// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The reconstruction computed the plain way, straight from its description:
// a row-major sinc table, one output point at a time, a sample-by-sample
// trigger search. The library's result must match it bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "qv/common/correct_sine.h"

namespace qv::hard::test {

// Stretches a sampled trace by the ratio and cuts from it a window as long as the input. Run
// interpolates the first channel into a work record, lets the trigger search move the start when
// the ratio is above 4, then cuts; the second channel reuses both the record and the start.
// Cutting overwrites the caller's samples, so it has to follow interpolation and search.
class ReferenceReconstruction {
public:
    static constexpr std::int64_t W = 73728;

    // Returns the caller's window of `length` points for the trigger channel
    // (first) and, when given, the other channel, cut at the same start.
    static void Run(std::vector<std::int16_t>* first, std::vector<std::int16_t>* second, double ratio, double h,
                    bool falling, std::uint8_t level, std::uint32_t length) {
        std::vector<std::int16_t> work(W, 0);
        const double l = length;
        // The spare length beyond the window is split by h. With 4096 points, ratio 5 and h 0.5
        // this is (4096 * 4 - 105) * 0.5, truncated to 8139.
        std::int64_t start = l * ratio - 1 < W ? static_cast<std::int64_t>((l * (ratio - 1) - 21 * ratio) * h)
                                               : static_cast<std::int64_t>((W - l - ratio) * h);
        Interpolate(*first, work, h, ratio, length);
        if (ratio > 4) start = FindTrigger(work, h, falling, level, length, ratio);
        Cut(*first, work, start, length);
        if (second != nullptr) {
            // The record needs no clearing: equal length, ratio and h write the same positions
            // again.
            Interpolate(*second, work, h, ratio, length);
            Cut(*second, work, start, length);
        }
    }

private:
    static void Cut(std::vector<std::int16_t>& out, const std::vector<std::int16_t>& work, std::int64_t start,
                    std::uint32_t length) {
        for (std::uint32_t i = 0; i < length; ++i) out[i] = work[static_cast<std::size_t>(start + i)];
    }

    static void Interpolate(const std::vector<std::int16_t>& src, std::vector<std::int16_t>& dst, double h, double r,
                            std::uint32_t length) {
        std::vector<double> table;
        // Row c - 1 holds the 21 weights for a point c/r of the way between two samples. As c/r
        // lies strictly between 0 and 1, a is never zero in the division.
        for (int c = 1; c < r; ++c) {
            for (int k = -10; k <= 10; ++k) {
                const double a = 3.141592653589793 * (c / r - k);
                table.push_back(qv::common::correct_sine(a) / a);
            }
        }
        // The unsigned cast turns a negative index into a huge one, so both ends fall back to the
        // last sample.
        auto s = [&](std::int64_t x) -> std::int16_t {
            return static_cast<std::uint32_t>(x) < length ? src[static_cast<std::size_t>(x)] : src[length - 1];
        };
        const double l = length;
        std::int64_t start = 10;
        std::int64_t n = 0;
        if (l * r + 1 < W) {
            // Ten samples at either end serve only as neighbours for the 21-point sum, which
            // therefore stays inside the source. The subtraction is unsigned, so length must be at
            // least 20.
            n = length - 20;
            for (std::int64_t i = 0; i < n; ++i) dst[static_cast<std::size_t>(i * r)] = src[10 + i];
        } else {
            // Only the stretch of source that fills W points is used. For 10000 samples, ratio 10
            // and h 0.5, a is 1313 and b is 8685.
            const auto a = static_cast<std::int64_t>((l - W / r) * h);
            const auto b = static_cast<std::int64_t>(W * (1 - h) / r + l * h - 1);
            std::int64_t shift = 0;
            if (static_cast<std::uint32_t>(a) < 10) {
                shift = 10 - a;
            } else if (static_cast<std::uint32_t>(W - b - 1) < 10) {
                shift = W - b - 11;
            }
            start = a + shift;
            n = b - a;
            for (std::int64_t i = 0; i <= n; ++i) dst[static_cast<std::size_t>(i * r)] = s(start + i);
        }
        for (std::int64_t i = 0; i < n; ++i) {
            const auto lo = static_cast<std::int64_t>(i * r);
            const auto hi = static_cast<std::int64_t>((i + 1) * r);
            const std::int16_t p = s(start + i);
            const std::int16_t q = s(start + i + 1);
            for (std::int64_t j = 1; j < hi - lo; ++j) {
                // Between two samples that are both multiples of 255, such as 0 and 255, the left
                // one is held, so the sum adds no ripple there.
                if (p % 255 == 0 && q % 255 == 0) {
                    dst[static_cast<std::size_t>(lo + j)] = p;
                    continue;
                }
                double sum = 0;
                for (int k = -10; k <= 10; ++k) sum += s(start + i + k) * table[static_cast<std::size_t>((j - 1) * 21 + k + 10)];
                // The sum is truncated toward zero and not clamped, so overshoot past the sample
                // range is kept.
                dst[static_cast<std::size_t>(lo + j)] = static_cast<std::int16_t>(static_cast<std::int32_t>(sum));
            }
        }
    }

    static std::int64_t FindTrigger(const std::vector<std::int16_t>& work, double h, bool falling, std::uint8_t level,
                                    std::uint32_t length, double r) {
        const double l = length;
        const std::int64_t e = l * r + 1 < W ? static_cast<std::int64_t>((l - 21) * r) : static_cast<std::int64_t>(W - r);
        const double before = l * h;
        // The limits leave room for the window on both sides of a hit. With 4096 points, ratio 5
        // and h 0.5, e is 20375 and the search runs from 2049 to 18325.
        const std::int64_t first = static_cast<std::int64_t>(before) + 1;
        const std::int64_t last = e - static_cast<std::int64_t>((1 - h) * l + 2);
        const int target = 255 - level;
        int best = 255;
        std::int64_t candidate = 0;
        int previous = work[static_cast<std::size_t>(first)];
        int history[5] = {0, 0, 0, 0, 0};
        std::int64_t trigger = -1;
        for (std::int64_t i = first; i <= last && trigger < 0; ++i) {
            const int v = work[static_cast<std::size_t>(i)];
            const int d = static_cast<std::uint16_t>(std::abs(v - target));
            // Only points within 9 of the target count, and a repeated distance is skipped so that
            // a flat run votes once.
            if (d >= 10 || d == previous) continue;
            previous = d;
            const bool wanted = falling ? work[static_cast<std::size_t>(i - 1)] > v : work[static_cast<std::size_t>(i - 1)] < v;
            for (int k = 0; k < 4; ++k) history[k] = history[k + 1];
            history[4] = wanted ? (falling ? -1 : 1) : (falling ? 1 : -1);
            if (!wanted) continue;
            const int sum = history[0] + history[1] + history[2] + history[3] + history[4];
            // A sum of 3 takes four matching votes out of five, or the first three while the older
            // entries are still 0.
            if (d == 0 && (falling ? sum <= -3 : sum >= 3)) {
                std::int64_t run = 1;
                while (run < 100 && i + run < W && work[static_cast<std::size_t>(i + run)] == v) ++run;
                // A flat top triggers at its middle: a run of 6 gives i + 3.
                trigger = i + run / 2;
            } else if (d < best) {
                best = d;
                candidate = i;
            }
        }
        // Zero can mean "no candidate" because the search begins at 1 or later.
        if (trigger < 0) trigger = candidate != 0 ? candidate : static_cast<std::int64_t>(e * h + 1);
        std::int64_t result = trigger - static_cast<std::int64_t>(before + 0.5);
        // A window reaching e or beyond is pulled back to end just before it.
        if (static_cast<std::uint32_t>(result + length) >= static_cast<std::uint32_t>(e)) result = e - length - 1;
        return result;
    }
};

}  // namespace qv::hard::test
