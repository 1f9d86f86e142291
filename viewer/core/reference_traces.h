// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The reference traces R1-R4: a trace of a frame (CH1, CH2 or math) kept
// as it was, drawn under the live traces at the scale it was taken with
// (its volts/div and 0 V place) and on its own time axis (its sample
// interval from the trigger, placed on the time base of the moment).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chosen_measurement.h"
#include "qv/client/plot/screen_span.h"
#include "shown_frame.h"

namespace qvscope {

struct ReferenceTrace {
    std::string source;         // what it was taken from: "CH1", "CH2", "M" or a file's channel name
    std::vector<float> values;  // in `unit`
    double firstTime = 0.0;     // seconds from the trigger
    double interval = 0.0;      // seconds between samples
    double perDivision = 1.0;   // in `unit`: the label's "R1 500 mV/div"
    std::string unit = "V";     // "V", or the math trace's "V²" or "V/V"
    qv::client::plot::TraceScale scale;  // where its values sit on the screen

    bool operator==(const ReferenceTrace& other) const;
};

// The longest record a frame brings (the interpolated record's window). A
// reference with more points (a long capture from a file) is kept as this
// many, so that drawing and measuring it costs what a frame does.
inline constexpr std::size_t kMostReferencePoints = 73'728;

// The reference with at most kMostReferencePoints points: beyond that, each
// run of samples kept as its lowest and highest value, in the order they
// came, on an axis of equal steps from the same first time (peaks stay
// visible, as a peak-detect record keeps them).
ReferenceTrace WithinPointLimit(ReferenceTrace reference);

// A slot's trace, shared: the screen, the overview strip and the setup take
// the one copy however often the slots are published. Compared by value.
class SharedReference {
public:
    SharedReference() = default;
    // Not explicit: a slot takes a trace, or a trace that may not be there, as it is.
    SharedReference(ReferenceTrace trace) : trace_(std::make_shared<const ReferenceTrace>(std::move(trace))) {}
    SharedReference(std::optional<ReferenceTrace> trace) {
        if (trace) trace_ = std::make_shared<const ReferenceTrace>(std::move(*trace));
    }

    explicit operator bool() const { return trace_ != nullptr; }
    const ReferenceTrace& operator*() const { return *trace_; }
    const ReferenceTrace* operator->() const { return trace_.get(); }
    const ReferenceTrace* get() const { return trace_.get(); }
    void reset() { trace_.reset(); }
    // The very same copy, not one of equal values.
    bool SameAs(const SharedReference& other) const { return trace_ == other.trace_; }

    bool operator==(const SharedReference& other) const {
        return trace_ == other.trace_ || (trace_ && other.trace_ && *trace_ == *other.trace_);
    }

private:
    std::shared_ptr<const ReferenceTrace> trace_;
};

// The trace of `frame` on `channel` (1, 2 or kMathTrace) as a reference;
// nullopt when the frame has no such trace or it has no samples.
std::optional<ReferenceTrace> ReferenceOf(const ShownFrame& frame, int channel);

// The user's choices beside the traces themselves.
struct ReferenceOptions {
    std::array<bool, kReferenceCount> shown{true, true, true, true};
    // What the slot's Take button takes: 1, 2 or kMathTrace.
    std::array<int, kReferenceCount> source{1, 2, kMathTrace, 1};

    bool operator==(const ReferenceOptions&) const = default;
};

// A source as ReferenceOptions keeps it: anything but 2 or kMathTrace is CH1.
int ReferenceSourceOf(int channel);

struct ReferenceTraces {
    std::array<SharedReference, kReferenceCount> traces;
    ReferenceOptions options;

    // The filled slot `slot` (0..3) when it is switched on, else nullptr.
    const ReferenceTrace* Shown(int slot) const;
    // Puts `loaded` into the empty slots in order, each switched on; how many found one.
    int PlaceInFreeSlots(const std::vector<ReferenceTrace>& loaded);

    bool operator==(const ReferenceTraces&) const = default;
};

// A reference as the viewer's measurements take a trace: its values, its
// time axis and the step of its scale (as a math trace's, in its own unit).
ShownTrace TraceToMeasure(const ReferenceTrace& reference);

// The slot's name on the screen and in the panel: "R1".."R4" for 0..3.
std::string ReferenceName(int slot);

// The 1-2-5 step (from 1 mV) that holds a span of `spread` in 8 divisions.
double PerDivisionHolding(double spread);
// A trace from a file that gave no scale: its range in the smallest 1-2-5
// step that holds it, centred on the screen's middle.
qv::client::plot::TraceScale FittedScale(const std::vector<float>& values, double& perDivision);

}  // namespace qvscope
