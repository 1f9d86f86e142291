// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "reference_traces.h"

#include <algorithm>
#include <cmath>

#include "math_trace.h"
#include "one_two_five.h"
#include "screen_mapping.h"

namespace qvscope {
namespace {

// Copies a frame's trace into a self-contained reference, shortens long records and fits a scale
// to samples that came without one. ReferenceOf and PlaceInFreeSlots are two ways a trace gets to
// a slot, Shown hands it out for drawing, and TraceToMeasure turns it back into a ShownTrace. The
// two limits here bound the step PerDivisionHolding chooses, which FittedScale then spreads over
// the screen.
constexpr double kSmallestPerDivision = 1e-3;
constexpr double kLargestPerDivision = 1e12;

}  // namespace

// SharedReference compares pointers first, so this walk through the samples is needed only for two
// separate copies.
bool ReferenceTrace::operator==(const ReferenceTrace& other) const {
    return source == other.source && values == other.values && firstTime == other.firstTime &&
           interval == other.interval && perDivision == other.perDivision && unit == other.unit &&
           scale.zeroCode == other.scale.zeroCode && scale.voltsPerStep == other.scale.voltsPerStep;
}

std::optional<ReferenceTrace> ReferenceOf(const ShownFrame& frame, int channel) {
    const std::optional<MeasuredSource> source = SourceOfTrace(channel);
    const ShownTrace* trace = frame.Trace(channel);
    if (!source || trace == nullptr || trace->volts.empty()) return std::nullopt;
    ReferenceTrace reference;
    reference.source = std::string(SourceName(*source));
    reference.values = trace->volts;
    reference.firstTime = trace->firstTime;
    reference.interval = trace->interval;
    reference.scale = trace->PlotScale();
    // A math trace brings its own step and unit; for a channel the unit stays at the default "V".
    if (trace->math) {
        reference.perDivision = trace->math->perDivision;
        reference.unit = std::string(UnitSymbol(trace->math->unit));
    } else {
        reference.perDivision = trace->scale.VoltsPerDiv();
    }
    return reference;
}

int ReferenceSourceOf(int channel) { return channel == 2 || channel == kMathTrace ? channel : 1; }

const ReferenceTrace* ReferenceTraces::Shown(int slot) const {
    // The range test has to come before the array is indexed. An empty slot that is switched on
    // still gives nullptr, through get().
    if (slot < 0 || slot >= kReferenceCount || !options.shown[slot]) return nullptr;
    return traces[slot].get();
}

int ReferenceTraces::PlaceInFreeSlots(const std::vector<ReferenceTrace>& loaded) {
    int placed = 0;
    auto next = loaded.begin();
    for (int slot = 0; slot < kReferenceCount && next != loaded.end(); ++slot) {
        // A filled slot is passed over without using up a loaded trace. With R1 and R3 filled and
        // three traces loaded, two go to R2 and R4 and the result is 2.
        if (traces[slot]) continue;
        traces[slot] = *next++;
        options.shown[slot] = true;
        ++placed;
    }
    return placed;
}

ReferenceTrace WithinPointLimit(ReferenceTrace reference) {
    const std::vector<float>& values = reference.values;
    if (values.size() <= kMostReferencePoints) return reference;
    constexpr std::size_t kRuns = kMostReferencePoints / 2;
    // Rounded up, or the limit would be passed: 100,000 values over 36,864 runs give 3 a run, so
    // 33,334 runs and 66,668 points.
    const std::size_t run = (values.size() + kRuns - 1) / kRuns;
    std::vector<float> kept;
    kept.reserve(2 * ((values.size() + run - 1) / run));
    for (std::size_t first = 0; first < values.size(); first += run) {
        const auto begin = values.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = values.begin() + static_cast<std::ptrdiff_t>(std::min(first + run, values.size()));
        // NaN (no sample there) is neither lowest nor highest unless the whole run is NaN.
        const auto less = [](float a, float b) { return std::isnan(b) ? !std::isnan(a) : a < b; };
        const auto greater = [](float a, float b) { return std::isnan(b) ? !std::isnan(a) : a > b; };
        const auto low = std::min_element(begin, end, less);
        const auto high = std::min_element(begin, end, greater);
        // Comparing the iterators keeps the order in time. A run of one sample or of equal values
        // adds that value twice, so every run gives two points.
        kept.push_back(low < high ? *low : *high);
        kept.push_back(low < high ? *high : *low);
    }
    // Two points now stand for `run` samples: runs of 3 at 1 us become steps of 1.5 us.
    reference.interval = reference.interval * static_cast<double>(run) / 2;
    reference.values = std::move(kept);
    return reference;
}

std::string ReferenceName(int slot) { return std::string(SourceName(ReferenceSource(slot))); }

double PerDivisionHolding(double spread) {
    const double needed = spread / qv::client::plot::kDivisionsY;
    // Also takes a spread of 0, from a constant trace. A spread of 3 needs 0.375 a division and
    // gets 0.5.
    if (needed <= kSmallestPerDivision) return kSmallestPerDivision;
    return std::min(OneTwoFiveAtOrAbove(needed), kLargestPerDivision);
}

qv::client::plot::TraceScale FittedScale(const std::vector<float>& values, double& perDivision) {
    double low = 0.0, high = 0.0;
    bool any = false;
    for (float value : values) {
        if (!std::isfinite(value)) continue;
        // The first finite value replaces the initial 0, which would otherwise widen the range of
        // a trace far from zero.
        low = any ? std::min<double>(low, value) : value;
        high = any ? std::max<double>(high, value) : value;
        any = true;
    }
    perDivision = PerDivisionHolding(high - low);
    const double voltsPerStep = perDivision * qv::client::plot::kDivisionsY / qv::client::plot::kSampleSteps;
    const double middle = (low + high) / 2;
    // Puts the middle of the range at half the steps. Values from 1 to 4 get 0.5 a division, 4
    // over the screen, so zero lies 2.5 / 4 of the steps below the middle, off the screen.
    return {qv::client::plot::kSampleSteps / 2 - middle / voltsPerStep, voltsPerStep};
}

ShownTrace TraceToMeasure(const ReferenceTrace& reference) {
    ShownTrace trace;
    trace.channel = 0;
    trace.volts = reference.values;
    trace.firstTime = reference.firstTime;
    trace.interval = reference.interval;
    const MathUnit unit = reference.unit == UnitSymbol(MathUnit::kVoltsSquared)   ? MathUnit::kVoltsSquared
                          : reference.unit == UnitSymbol(MathUnit::kVoltsPerVolt) ? MathUnit::kVoltsPerVolt
                                                                                  : MathUnit::kVolts;
    // The step per division is worked out from the scale, reversing FittedScale's formula, and not
    // taken from perDivision.
    trace.math = MathScale{reference.scale.voltsPerStep * kSampleSteps / kDivisionsY, unit};
    return trace;
}

}  // namespace qvscope
