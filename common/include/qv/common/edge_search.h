// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Edge search with a five-step direction history, shared by both libraries.
//
// How to use it:
//
//   qv::common::EdgeHit e = qv::common::find_edge<std::int16_t>(
//       work, size, first, last, target, qv::common::EdgeSlope::Falling);
//   std::int64_t trigger = e.index != 0 ? e.index : fallback;   // your own fallback
//
// - samples[first .. last] (both included) is the span searched, samples[first - 1] is read
//   for the direction of the first step; first below 1 is taken as 1, and an empty span
//   (last < first) returns {0, false} at once. Indices past size - 1 are never read.
// - target is the sample value searched for (255 - level on the instruments' scale).
// - A sample is near the level when |v - target| (as an unsigned 16-bit value) is below 10
//   and differs from the previous near distance (which starts as samples[first] itself).
//   Each near sample pushes a direction into a five-entry history: +1 for a step towards
//   the wanted slope, -1 otherwise (falling search: -1 towards, +1 otherwise). On a step
//   the wrong way nothing else happens. On a wanted step, distance 0 with a history sum of
//   at least 3 (rising) or at most -3 (falling) is a hit; otherwise the smallest distance
//   seen (strictly smaller wins, so the earliest of equals stays) becomes the candidate.
// - A hit returns {i + run / 2, true}, run being the count of samples equal to samples[i]
//   from i on (at most 100, stopping at size). Without a hit the result is
//   {candidate, false}, candidate 0 meaning that nothing qualified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qv::common {

enum class EdgeSlope { Rising = 0, Falling = 1 };

struct EdgeHit {
    std::int64_t index = 0;  // trigger index, or the candidate (0: none) when !hit
    bool hit = false;
};

// Five signed steps; pushing one drops the oldest.
class DirectionHistory {
public:
    void push(int step) {
        sum_ -= steps_[next_];
        steps_[next_] = static_cast<std::int8_t>(step);
        sum_ += step;
        next_ = (next_ + 1) % 5;
    }
    int sum() const { return sum_; }

private:
    std::int8_t steps_[5] = {0, 0, 0, 0, 0};
    int next_ = 0;
    int sum_ = 0;
};

template <class Sample>
EdgeHit find_edge(const Sample* samples, std::size_t size, std::int64_t first, std::int64_t last, Sample target,
                  EdgeSlope slope) {
    if (first < 1) first = 1;
    if (size == 0) return {};
    if (last > static_cast<std::int64_t>(size) - 1) last = static_cast<std::int64_t>(size) - 1;
    if (last < first) return {};

    const bool rising = slope == EdgeSlope::Rising;
    std::uint16_t best = 255;
    std::int64_t candidate = 0;
    std::uint16_t previous = static_cast<std::uint16_t>(samples[first]);
    DirectionHistory history;

    for (std::int64_t i = first; i <= last; ++i) {
        const Sample v = samples[i];
        const int diff = static_cast<int>(v) - static_cast<int>(target);
        const std::uint16_t d = static_cast<std::uint16_t>(std::abs(diff));
        if (d >= 10 || d == previous) continue;
        previous = d;
        const Sample before = samples[i - 1];
        const bool wanted = rising ? before < v : before > v;
        const int step = rising ? (wanted ? 1 : -1) : (wanted ? -1 : 1);
        history.push(step);
        if (!wanted) continue;
        const bool exact = d == 0 && (rising ? history.sum() >= 3 : history.sum() <= -3);
        if (exact) {
            std::int64_t run = 1;
            while (run < 100 && static_cast<std::size_t>(i + run) < size && samples[i + run] == v) ++run;
            return {i + run / 2, true};
        }
        if (d < best) {
            best = d;
            candidate = i;
        }
    }
    return {candidate, false};
}

}  // namespace qv::common
