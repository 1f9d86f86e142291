// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "trace_measurements.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qvscope {
namespace {

using qv::client::MeasurementId;
using qv::client::MeasurementRow;

constexpr double kUndetermined = std::numeric_limits<double>::quiet_NaN();
// As the instrument's walks: the values at each end that the edge and ratio
// walks leave out, and the crossing's hysteresis in sample steps.
constexpr std::ptrdiff_t kEdgeMargin = 10;
constexpr double kCrossingHysteresisSteps = 6.0;
constexpr int kSlots = 5;

// The five highest and five lowest as the instrument's one-pass filter keeps
// them: a value replaces the first slot it beats, the old one is dropped, and
// a value placed among the highest is not offered to the lowest.
struct ExtremeSlots {
    double high[kSlots];
    double low[kSlots];
};

ExtremeSlots FindExtremeSlots(std::span<const float> values) {
    ExtremeSlots slots;
    for (int s = 0; s < kSlots; ++s) {
        slots.high[s] = -std::numeric_limits<double>::infinity();
        slots.low[s] = std::numeric_limits<double>::infinity();
    }
    for (const float value : values) {
        const double a = value;
        bool placed = false;
        for (int s = 0; s < kSlots && !placed; ++s) {
            if (a > slots.high[s]) {
                slots.high[s] = a;
                placed = true;
            }
        }
        for (int s = 0; s < kSlots && !placed; ++s) {
            if (a < slots.low[s]) {
                slots.low[s] = a;
                placed = true;
            }
        }
    }
    return slots;
}

// The first rising crossing of the middle level, the falling one after it
// and the next rising one, judged on every second value from the second.
struct Crossings {
    std::size_t rise = 0;
    std::size_t fall = 0;
    std::size_t nextRise = 0;
    bool found = false;
};

Crossings FindCrossings(const ExtremeSlots& slots, std::span<const float> values, double step) {
    Crossings crossings;
    const double middle = (slots.high[kSlots - 1] + slots.low[kSlots - 1]) / 2;
    const double hysteresis = kCrossingHysteresisSteps * step;
    bool above = values[0] > middle;
    bool wasAbove = above;
    int state = 0;
    for (std::size_t i = 1; i < values.size(); i += 2) {
        const double v = values[i];
        if (v + hysteresis < middle) {
            wasAbove = above;
            above = false;
        } else if (v - hysteresis > middle) {
            wasAbove = above;
            above = true;
        }
        if (state == 0 && !wasAbove && above) {
            crossings.rise = i;
            state = 1;
        } else if (state == 1 && wasAbove && !above) {
            crossings.fall = i;
            state = 2;
        } else if (state == 2 && !wasAbove && above) {
            crossings.nextRise = i;
            crossings.found = true;
            break;
        }
    }
    return crossings;
}

bool TooShortForEdges(std::size_t count) { return count <= 2 * kEdgeMargin; }

// The shortest passage from the 10 % level to the 90 % one (of the fifth
// slots' span), earliest on ties. A falling edge is a rising one of the
// negated values and levels, so one walk serves both.
double EdgeTime(const ExtremeSlots& slots, std::span<const float> values, double interval, bool rising) {
    if (TooShortForEdges(values.size())) return kUndetermined;
    const double base = slots.low[kSlots - 1];
    const double span = slots.high[kSlots - 1] - base;
    const double low = base + span * 0.1;
    const double high = base + span * 0.9;
    const double sign = rising ? 1.0 : -1.0;
    const double from = sign * (rising ? low : high);
    const double to = sign * (rising ? high : low);
    std::ptrdiff_t bestStart = 0;
    auto bestEnd = static_cast<std::ptrdiff_t>(values.size());
    bool found = false;
    std::ptrdiff_t start = 0;
    int state = 0;
    const auto last = static_cast<std::ptrdiff_t>(values.size()) - kEdgeMargin;
    for (std::ptrdiff_t i = kEdgeMargin; i < last;) {
        const double v = sign * values[static_cast<std::size_t>(i)];
        if (state == 0) {
            if (v < from) {
                state = 1;
                continue;
            }
        } else if (state == 1) {
            if (v >= from) {
                start = i;
                state = 2;
                continue;
            }
        } else if (v > to) {
            if (i - start < bestEnd - bestStart) {
                bestStart = start;
                bestEnd = i;
                found = true;
            }
            state = 0;
            continue;
        } else if (v < from) {
            state = 1;
            start = 0;
        }
        ++i;
    }
    return found ? static_cast<double>(bestEnd - bestStart) * interval : kUndetermined;
}

// After the first value at the fifth highest slot: the crest, then the
// valley after it (at least three values on), over the fourth slots' span;
// undetermined when the valley is deeper than half that span. Named as the
// instrument names it; the client lists it as valley_peak_ratio.
double PeakToValleyRatio(const ExtremeSlots& slots, std::span<const float> values) {
    if (TooShortForEdges(values.size())) return kUndetermined;
    const double threshold = slots.high[kSlots - 1];
    const std::size_t last = values.size() - kEdgeMargin;
    int state = 0;
    std::size_t peak = 0;
    for (std::size_t i = kEdgeMargin; i < last; ++i) {
        if (state == 0) {
            if (values[i] >= threshold) state = 1;
        } else if (state == 1) {
            if (values[i + 1] < values[i]) {
                peak = i;
                state = 2;
            }
        } else if (values[i + 1] > values[i]) {
            if (values[i + 1] >= values[peak]) {
                state = 1;
            } else if (i - peak >= 3) {
                const double depth = static_cast<double>(values[peak]) - values[i];
                const double span = slots.high[kSlots - 2] - slots.low[kSlots - 2];
                if (2 * depth > span || span == 0) return kUndetermined;
                return depth / span;
            }
        }
    }
    return kUndetermined;
}

double Rms(std::span<const float> values) {
    double sum = 0.0;
    for (const float value : values) sum += static_cast<double>(value) * value;
    return std::sqrt(sum / static_cast<double>(values.size()));
}

// Of the values themselves (divided by their count), as the instrument's.
double StandardDeviation(std::span<const float> values) {
    double sum = 0.0;
    for (const float value : values) sum += value;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (const float value : values) {
        const double d = value - mean;
        squares += d * d;
    }
    return std::sqrt(squares / static_cast<double>(values.size()));
}

}  // namespace

MeasurementRow MeasureValues(std::span<const float> values, double interval, double step) {
    MeasurementRow row;
    row.fill(kUndetermined);
    if (values.size() < kFewestMeasuredValues) return row;
    const ExtremeSlots slots = FindExtremeSlots(values);
    const Crossings crossings = FindCrossings(slots, values, step);
    const auto set = [&row](MeasurementId id, double value) { row[static_cast<std::size_t>(id)] = value; };

    set(MeasurementId::kPeakToPeak, slots.high[0] - slots.low[0]);
    set(MeasurementId::kMaximum, slots.high[0]);
    set(MeasurementId::kMinimum, slots.low[0]);
    set(MeasurementId::kMiddle, (slots.high[kSlots - 1] - slots.low[kSlots - 1]) * 0.5 + slots.low[kSlots - 1]);
    set(MeasurementId::kRms, Rms(values));
    set(MeasurementId::kStandardDeviation, StandardDeviation(values));
    set(MeasurementId::kRiseTime, EdgeTime(slots, values, interval, true));
    set(MeasurementId::kFallTime, EdgeTime(slots, values, interval, false));
    set(MeasurementId::kValleyPeakRatio, PeakToValleyRatio(slots, values));
    if (crossings.found && interval > 0) {
        const auto cycle = static_cast<double>(crossings.nextRise - crossings.rise);
        const double period = cycle * interval;
        set(MeasurementId::kPeriod, period);
        set(MeasurementId::kFrequency, 1 / period);
        set(MeasurementId::kPositiveDuty, static_cast<double>(crossings.fall - crossings.rise) / cycle);
        set(MeasurementId::kNegativeDuty, static_cast<double>(crossings.nextRise - crossings.fall) / cycle);
    }
    return row;
}

MeasurementRow MeasureTrace(const ShownTrace& trace) {
    return MeasureValues(trace.volts, trace.interval, trace.PlotScale().voltsPerStep);
}

}  // namespace qvscope
