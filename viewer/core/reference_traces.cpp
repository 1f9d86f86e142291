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

constexpr double kSmallestPerDivision = 1e-3;
constexpr double kLargestPerDivision = 1e12;

std::string SourceName(int channel) { return channel == kMathTrace ? "M" : "CH" + std::to_string(channel); }

}  // namespace

bool ReferenceTrace::operator==(const ReferenceTrace& other) const {
    return source == other.source && values == other.values && firstTime == other.firstTime &&
           interval == other.interval && perDivision == other.perDivision && unit == other.unit &&
           scale.zeroCode == other.scale.zeroCode && scale.voltsPerStep == other.scale.voltsPerStep;
}

std::optional<ReferenceTrace> ReferenceOf(const ShownFrame& frame, int channel) {
    const ShownTrace* trace = frame.Trace(channel);
    if (trace == nullptr || trace->volts.empty()) return std::nullopt;
    ReferenceTrace reference;
    reference.source = SourceName(channel);
    reference.values = trace->volts;
    reference.firstTime = trace->firstTime;
    reference.interval = trace->interval;
    reference.scale = trace->PlotScale();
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
    if (slot < 0 || slot >= kReferenceSlots || !traces[slot] || !options.shown[slot]) return nullptr;
    return &*traces[slot];
}

int ReferenceTraces::PlaceInFreeSlots(const std::vector<ReferenceTrace>& loaded) {
    int placed = 0;
    auto next = loaded.begin();
    for (int slot = 0; slot < kReferenceSlots && next != loaded.end(); ++slot) {
        if (traces[slot]) continue;
        traces[slot] = *next++;
        options.shown[slot] = true;
        ++placed;
    }
    return placed;
}

std::string ReferenceName(int slot) { return "R" + std::to_string(slot + 1); }

double PerDivisionHolding(double spread) {
    const double needed = spread / qv::client::plot::kDivisionsY;
    if (needed <= kSmallestPerDivision) return kSmallestPerDivision;
    return std::min(OneTwoFiveAtOrAbove(needed), kLargestPerDivision);
}

qv::client::plot::TraceScale FittedScale(const std::vector<float>& values, double& perDivision) {
    double low = 0.0, high = 0.0;
    bool any = false;
    for (float value : values) {
        if (!std::isfinite(value)) continue;
        low = any ? std::min<double>(low, value) : value;
        high = any ? std::max<double>(high, value) : value;
        any = true;
    }
    perDivision = PerDivisionHolding(high - low);
    const double voltsPerStep = perDivision * qv::client::plot::kDivisionsY / qv::client::plot::kSampleSteps;
    const double middle = (low + high) / 2;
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
    trace.math = MathScale{reference.scale.voltsPerStep * kSampleSteps / kDivisionsY, unit};
    return trace;
}

}  // namespace qvscope
