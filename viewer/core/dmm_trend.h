// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter's readings over time, as the trend chart shows them: the
// newest `capacity` readings (older ones go first, so memory stays bounded),
// and the least, greatest and mean value of every reading since the trend
// was last reset, also those the ring has let go. A change of function
// starts the trend again: volts and ohms share no axis.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "qv/client/multimeter.h"

namespace qvscope {

struct TrendPoint {
    double seconds = 0.0;  // since the trend's first reading
    double value = 0.0;    // in the function's unit; meaningless when over range
    bool overRange = false;
};

struct TrendStatistics {
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    std::size_t count = 0;  // readings in range since the reset
};

class DmmTrend {
public:
    // 20000 readings: over an hour at the window's four readings a second,
    // under half a megabyte.
    static constexpr std::size_t kDefaultCapacity = 20000;

    explicit DmmTrend(std::size_t capacity = kDefaultCapacity);

    // A reading whose time goes back (a new link counts its time from 0
    // again) or whose function differs starts the trend again.
    void Add(const qv::client::DmmReading& reading);
    void Reset();

    const std::deque<TrendPoint>& points() const { return points_; }
    // The function of the readings held; nullopt before the first.
    std::optional<int> function() const { return function_; }
    // nullopt until a reading in range came.
    std::optional<TrendStatistics> statistics() const;
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::deque<TrendPoint> points_;
    std::optional<int> function_;
    double firstSeconds_ = 0.0;
    double lastSeconds_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double sum_ = 0.0;
    std::size_t count_ = 0;
};

}  // namespace qvscope
