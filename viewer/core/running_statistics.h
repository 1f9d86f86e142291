// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The minimum, maximum, mean and standard deviation of a sequence of values
// as they come, by Welford's update: no sum of squares that loses the spread
// of large, close values, and a constant sequence's deviation exactly 0.
#pragma once

#include <cstdint>

namespace qvscope {

class RunningStatistics {
public:
    void Add(double value);
    void Reset() { *this = RunningStatistics(); }

    std::uint64_t count() const { return count_; }
    // NaN before the first value.
    double minimum() const;
    double maximum() const;
    double mean() const;
    // Of the values themselves (divided by their count, as the instrument's
    // standard deviation of samples): 0 for one value; NaN before the first.
    double standardDeviation() const;

private:
    std::uint64_t count_ = 0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double mean_ = 0.0;
    double squaredDeviations_ = 0.0;
};

}  // namespace qvscope
