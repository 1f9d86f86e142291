// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dmm_trend.h"

#include <algorithm>

namespace qvscope {

// A capacity of 0 becomes 1, so Add never calls pop_front on an empty deque.
DmmTrend::DmmTrend(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void DmmTrend::Add(const qv::client::DmmReading& reading) {
    // An equal time is accepted; only an earlier one resets. Reset clears function_, so the block
    // below then takes this reading as the new time zero.
    if (function_ && (*function_ != reading.function || reading.secondsSinceStart < lastSeconds_)) Reset();
    if (!function_) {
        function_ = reading.function;
        firstSeconds_ = reading.secondsSinceStart;
    }
    lastSeconds_ = reading.secondsSinceStart;
    if (points_.size() == capacity_) points_.pop_front();
    points_.push_back(TrendPoint{reading.secondsSinceStart - firstSeconds_, reading.value, reading.overRange});
    // An over-range reading keeps its place in points_ but stays out of the minimum, maximum, sum
    // and count.
    if (reading.overRange) return;
    // The first value in range is taken as it is, since the 0.0 left by a reset would otherwise
    // win as the minimum of positive readings.
    minimum_ = count_ == 0 ? reading.value : std::min(minimum_, reading.value);
    maximum_ = count_ == 0 ? reading.value : std::max(maximum_, reading.value);
    sum_ += reading.value;
    ++count_;
}

void DmmTrend::Reset() {
    points_.clear();
    function_.reset();
    firstSeconds_ = lastSeconds_ = 0.0;
    minimum_ = maximum_ = sum_ = 0.0;
    count_ = 0;
}

std::optional<TrendStatistics> DmmTrend::statistics() const {
    if (count_ == 0) return std::nullopt;
    return TrendStatistics{minimum_, maximum_, sum_ / static_cast<double>(count_), count_};
}

}  // namespace qvscope
