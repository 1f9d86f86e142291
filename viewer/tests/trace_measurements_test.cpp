// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The viewer's own measurements against signals whose items are known: a DC
// level, a square wave of 30 % duty, a trapezoid's edges, a sine with an
// offset; a trace measured on its own time axis and screen scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "trace_measurements.h"

namespace qvscope {
namespace {

using qv::client::MeasurementId;
using qv::client::MeasurementRow;

constexpr double kInterval = 1e-6;
constexpr double kStep = 1.0 / 32;  // 1 V/div
constexpr std::size_t kRecord = 1200;

std::vector<float> Samples(const std::function<double(std::size_t)>& value, std::size_t count = kRecord) {
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<float>(value(i));
    return values;
}

double Item(const MeasurementRow& row, MeasurementId id) { return row[static_cast<std::size_t>(id)]; }

// High (1 V) from sample 50 to 79 of every 100, low (-1 V) otherwise.
double Square(std::size_t i) { return i % 100 >= 50 && i % 100 < 80 ? 1.0 : -1.0; }

// -1 V to 1 V and back, each edge 25 samples long, 200 samples a cycle.
double Trapezoid(std::size_t i) {
    const std::size_t k = i % 200;
    if (k < 50) return -1.0;
    if (k < 75) return -1.0 + 2.0 * static_cast<double>(k - 50) / 25;
    if (k < 125) return 1.0;
    if (k < 150) return 1.0 - 2.0 * static_cast<double>(k - 125) / 25;
    return -1.0;
}

struct Expected {
    MeasurementId id;
    double value;  // NaN: no value
    double tolerance;
};

struct Case {
    const char* name;
    std::function<double(std::size_t)> signal;
    std::vector<Expected> items;
};

TEST(TraceMeasurements, KnownSignalsGiveTheirItems) {
    const double nan = std::nan("");
    const double sineRms = std::sqrt(0.25 * 0.25 + 1.5 * 1.5 / 2);
    const Case cases[] = {
        {"DC",
         [](std::size_t) { return 0.5; },
         {{MeasurementId::kPeakToPeak, 0.0, 0},
          {MeasurementId::kMaximum, 0.5, 0},
          {MeasurementId::kMinimum, 0.5, 0},
          {MeasurementId::kMiddle, 0.5, 0},
          {MeasurementId::kRms, 0.5, 1e-12},
          {MeasurementId::kStandardDeviation, 0.0, 1e-12},
          {MeasurementId::kFrequency, nan, 0},
          {MeasurementId::kPeriod, nan, 0},
          {MeasurementId::kPositiveDuty, nan, 0},
          {MeasurementId::kRiseTime, nan, 0},
          {MeasurementId::kFallTime, nan, 0}}},
        // Crossings are judged on every second sample, as the instrument's:
        // 51, 81 and 151 here, so the period and duty are exact.
        {"square, 30 % duty",
         Square,
         {{MeasurementId::kPeakToPeak, 2.0, 0},
          {MeasurementId::kMaximum, 1.0, 0},
          {MeasurementId::kMinimum, -1.0, 0},
          {MeasurementId::kMiddle, 0.0, 0},
          {MeasurementId::kRms, 1.0, 1e-12},
          {MeasurementId::kStandardDeviation, std::sqrt(0.84), 1e-12},
          {MeasurementId::kPeriod, 100 * kInterval, 1e-18},
          {MeasurementId::kFrequency, 1 / (100 * kInterval), 1e-6},
          {MeasurementId::kPositiveDuty, 0.3, 1e-15},
          {MeasurementId::kNegativeDuty, 0.7, 1e-15},
          {MeasurementId::kRiseTime, 0.0, 0},
          {MeasurementId::kFallTime, 0.0, 0}}},
        // The 10 % level (-0.8 V) is first reached 3 samples into an edge,
        // the 90 % one (0.8 V) passed at 23. The middle is crossed where an
        // edge passes the hysteresis (0.19 V), judged on odd samples: rising
        // at 65, falling at 141, so slow edges shorten the positive duty.
        {"trapezoid",
         Trapezoid,
         {{MeasurementId::kRiseTime, 20 * kInterval, 1e-18},
          {MeasurementId::kFallTime, 20 * kInterval, 1e-18},
          {MeasurementId::kPeriod, 200 * kInterval, 1e-18},
          {MeasurementId::kPositiveDuty, 0.38, 1e-15}}},
        {"sine, 1.5 V amplitude, 0.25 V offset, 80 samples a cycle",
         [](std::size_t i) { return 0.25 + 1.5 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 80); },
         {{MeasurementId::kPeakToPeak, 3.0, 1e-6},
          {MeasurementId::kMaximum, 1.75, 1e-6},
          {MeasurementId::kMinimum, -1.25, 1e-6},
          {MeasurementId::kMiddle, 0.25, 0.01},
          {MeasurementId::kRms, sineRms, 1e-6},
          {MeasurementId::kStandardDeviation, 1.5 / std::sqrt(2.0), 1e-6},
          {MeasurementId::kPeriod, 80 * kInterval, 1e-18},
          {MeasurementId::kFrequency, 12500.0, 1e-6},
          {MeasurementId::kPositiveDuty, 0.5, 2.0 / 80},
          {MeasurementId::kNegativeDuty, 0.5, 2.0 / 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasurementRow row = MeasureValues(Samples(c.signal), kInterval, kStep);
        for (const Expected& e : c.items) {
            SCOPED_TRACE(qv::client::MeasurementItems()[static_cast<std::size_t>(e.id)].key.data());
            if (std::isnan(e.value)) {
                EXPECT_TRUE(std::isnan(Item(row, e.id))) << Item(row, e.id);
            } else {
                EXPECT_NEAR(Item(row, e.id), e.value, e.tolerance);
            }
        }
    }
}

// Two crossings of the middle level without a third, and too few values to
// fill the extreme slots: nothing is made up.
TEST(TraceMeasurements, ValuesThatCannotBeDeterminedAreNaN) {
    const MeasurementRow halfCycle = MeasureValues(Samples(Square, 150), kInterval, kStep);
    EXPECT_TRUE(std::isnan(Item(halfCycle, MeasurementId::kFrequency)));
    EXPECT_TRUE(std::isnan(Item(halfCycle, MeasurementId::kPositiveDuty)));
    EXPECT_DOUBLE_EQ(Item(halfCycle, MeasurementId::kPeakToPeak), 2.0);

    const MeasurementRow few = MeasureValues(Samples(Square, kFewestMeasuredValues - 1), kInterval, kStep);
    for (const double value : few) EXPECT_TRUE(std::isnan(value));
}

// A ripple to 0.3 V over the low level crosses the middle (0 V) beyond a
// hysteresis of six steps at 1 V/div (0.19 V), not at 2 V/div (0.38 V).
TEST(TraceMeasurements, CrossingHysteresisIsSixStepsOfTheTracesScale) {
    const auto rippled = [](std::size_t i) { return i % 4 == 1 && Square(i) < 0 ? 0.3 : Square(i); };
    const std::vector<float> values = Samples(rippled);
    EXPECT_NEAR(Item(MeasureValues(values, kInterval, 1.0 / 32), MeasurementId::kPeriod), 4 * kInterval, 1e-18);
    EXPECT_NEAR(Item(MeasureValues(values, kInterval, 2.0 / 32), MeasurementId::kPeriod), 100 * kInterval, 1e-18);
}

TEST(TraceMeasurements, ATraceIsMeasuredOnItsTimeAxisAndScale) {
    ShownTrace trace;
    trace.channel = kMathTrace;
    trace.volts = Samples(Square);
    trace.interval = 2e-9;
    trace.math = MathScale{0.5, MathUnit::kVoltsSquared};
    const MeasurementRow row = MeasureTrace(trace);
    EXPECT_NEAR(Item(row, MeasurementId::kPeriod), 100 * 2e-9, 1e-21);
    EXPECT_DOUBLE_EQ(Item(row, MeasurementId::kPeakToPeak), 2.0);
}

}  // namespace
}  // namespace qvscope
