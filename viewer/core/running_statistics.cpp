// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "running_statistics.h"

#include <cmath>
#include <limits>

namespace qvscope {
namespace {

// Folds each value into the extremes, the mean and the sum of squared deviations without storing
// it; the getters give this NaN while count_ is 0.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void RunningStatistics::Add(double value) {
    ++count_;
    if (count_ == 1) {
        minimum_ = value;
        maximum_ = value;
        mean_ = value;
        squaredDeviations_ = 0.0;
        return;
    }
    if (value < minimum_) minimum_ = value;
    if (value > maximum_) maximum_ = value;
    const double before = value - mean_;
    mean_ += before / static_cast<double>(count_);
    const double after = value - mean_;
    // Uses the distance from the old mean and from the new one: 2 then 4 adds 2 * 1 = 2, a
    // deviation of sqrt(2 / 2) = 1.
    squaredDeviations_ += before * after;
}

double RunningStatistics::minimum() const { return count_ == 0 ? kNone : minimum_; }

double RunningStatistics::maximum() const { return count_ == 0 ? kNone : maximum_; }

double RunningStatistics::mean() const { return count_ == 0 ? kNone : mean_; }

double RunningStatistics::standardDeviation() const {
    return count_ == 0 ? kNone : std::sqrt(squaredDeviations_ / static_cast<double>(count_));
}

}  // namespace qvscope
