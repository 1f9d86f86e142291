// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The measurements chosen to show under the screen, each with its value in
// the frame shown and its statistics over the frames since the last reset.
// A channel's value is the instrument's (the dock's table); the math trace's
// and the references' the viewer's own (trace_measurements.h).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chosen_measurement.h"
#include "qv/client/measurement_items.h"
#include "running_statistics.h"
#include "shown_frame.h"

namespace qvscope {

// R1..R4 as their owner holds them; null where a reference is empty.
using MeasuredReferences = std::array<const ShownTrace*, kReferenceCount>;

struct MeasurementReading {
    ChosenMeasurement chosen;
    // In the frame last added; NaN when the source is absent or the item has
    // no value there.
    double current = std::numeric_limits<double>::quiet_NaN();
    // Of the frames since the last reset that gave the item a value.
    RunningStatistics statistics;
    // Of the values: "V", or the math trace's "V²" or "V/V".
    std::string unit = "V";
    // A channel (or the math of one) with samples at an end of the codes:
    // the values are of a cut signal.
    bool clipped = false;
};

// Which frames count, and when statistics start again by themselves: a frame
// whose picture is held (Normal sweep without a trigger), or a stopped
// instrument's record read again, repeats one already counted and adds
// nothing (IsNewAcquisition); a source switched on or off, or whose values
// mean something else (a channel's probe or coupling; the math trace's
// operation's unit or either channel's probe or coupling; a reference's
// probe or unit) starts its measurements' statistics again. Scales and the
// time base do not: they change the resolution of a value, not its meaning.
class MeasurementStatistics {
public:
    // The readings of measurements that stay chosen keep their statistics.
    void Choose(const StatisticsOptions& options);
    const StatisticsOptions& options() const { return options_; }

    void Add(const ShownFrame& frame, const MeasuredReferences& references = {});
    void Reset();
    // When a reference is taken, loaded or cleared: its values are others.
    // A reference is measured once until then (or until another trace is
    // handed for it), since its values stay as they were.
    void ResetSource(MeasuredSource source);

    // One per chosen measurement, in the options' order.
    const std::vector<MeasurementReading>& readings() const { return readings_; }

private:
    // What a source's values mean; a change resets its readings.
    struct Meaning {
        bool present = false;
        std::array<int, 5> codes{};
        bool operator==(const Meaning&) const = default;
    };

    std::vector<MeasurementReading> readings_;
    StatisticsOptions options_;
    std::array<std::optional<Meaning>, kMeasuredSourceCount> meanings_;
    struct MeasuredReference {
        const ShownTrace* trace = nullptr;
        qv::client::MeasurementRow row{};
    };
    std::array<MeasuredReference, kReferenceCount> measuredReferences_;
    const qv::client::MeasurementRow& ReferenceRow(int reference, const ShownTrace& trace);
};

}  // namespace qvscope
