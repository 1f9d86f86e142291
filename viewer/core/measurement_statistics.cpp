// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "measurement_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame_history.h"
#include "trace_measurements.h"

namespace qvscope {
namespace {

using qv::client::MeasurementRow;

// Null both for a source that is not a reference and for a reference slot without a trace.
const ShownTrace* ReferenceOf(MeasuredSource source, const MeasuredReferences& references) {
    const std::optional<int> slot = ReferenceSlotOf(source);
    return slot ? references[static_cast<std::size_t>(*slot)] : nullptr;
}

// NaN marks a value that could not be had; Add shows it as current but keeps it out of the
// statistics.
MeasurementRow Undetermined() {
    MeasurementRow row;
    row.fill(std::numeric_limits<double>::quiet_NaN());
    return row;
}

// A trace without a math scale is a channel's, hence in volts.
std::string UnitOfTrace(const ShownTrace& trace) {
    return std::string(trace.math ? UnitSymbol(trace.math->unit) : UnitSymbol(MathUnit::kVolts));
}

// One source in one frame: whether it is there, what its values mean, and
// its row (measured once however many chosen items read it).
struct SourceInFrame {
    // Stays false for a channel that is off and for a math or reference trace that is missing.
    bool present = false;
    // The settings that decide what the numbers stand for; a change in any of them starts the
    // source's statistics again. Unused places stay 0 so that they compare equal.
    std::array<int, 5> meaning{};
    const ShownTrace* trace = nullptr;  // the viewer measures it
    // Points into the frame, as `trace` points into the frame or the references, so neither may be
    // kept beyond the call to Add.
    const MeasurementRow* instrumentRow = nullptr;
    std::string unit = "V";
    bool clipped = false;
};

SourceInFrame Source(MeasuredSource source, const ShownFrame& frame, const MeasuredReferences& references) {
    SourceInFrame in;
    const auto& settings = frame.settings;
    if (const int channel = ChannelOf(source); channel != 0) {
        const int c = channel - 1;
        in.present = settings.on[c];
        // Volts per division are left out, so turning that control alone does not discard the
        // statistics.
        in.meaning = {settings.scale[c].probeCode, settings.coupling[c], 0, 0, 0};
        // With no table read for the channel the pointer stays null, and Add takes the row as
        // undetermined.
        if (frame.measurements[c]) in.instrumentRow = &*frame.measurements[c];
        in.clipped = frame.clipped[c];
        return in;
    }
    in.trace = source == MeasuredSource::kMath ? frame.Trace(kMathTrace) : ReferenceOf(source, references);
    in.present = in.trace != nullptr;
    if (!in.present) return in;
    in.unit = UnitOfTrace(*in.trace);
    // -1 stands for no math scale and cannot meet a unit, as those count from 0.
    const int unit = in.trace->math ? static_cast<int>(in.trace->math->unit) : -1;
    if (source == MeasuredSource::kMath) {
        // Math values depend on both channels, so a new probe or coupling on either one changes
        // their meaning.
        in.meaning = {unit, settings.scale[0].probeCode, settings.coupling[0], settings.scale[1].probeCode,
                      settings.coupling[1]};
        in.clipped = frame.clipped[0] || frame.clipped[1];
    } else {
        in.meaning = {unit, in.trace->scale.probeCode, 0, 0, 0};
    }
    return in;
}

}  // namespace

// Rebuilds the list in the order of the options. An item that was chosen before keeps its reading
// and statistics, a new one starts empty, and one no longer chosen loses its own.
void MeasurementStatistics::Choose(const StatisticsOptions& options) {
    std::vector<MeasurementReading> readings;
    for (const ChosenMeasurement& chosen : options.chosen) {
        const auto kept = std::find_if(readings_.begin(), readings_.end(),
                                       [&chosen](const MeasurementReading& r) { return r.chosen == chosen; });
        MeasurementReading reading;
        reading.chosen = chosen;
        readings.push_back(kept != readings_.end() ? *kept : reading);
    }
    readings_ = std::move(readings);
    options_ = options;
}

void MeasurementStatistics::Add(const ShownFrame& frame, const MeasuredReferences& references) {
    // A frame shown again would enter the same values twice.
    if (!IsNewAcquisition(frame)) return;
    std::array<std::optional<MeasurementRow>, kMeasuredSourceCount> measured;
    // Goes through the sources without a chosen item too, so that their meaning stays current;
    // measuring waits until a reading asks for it.
    for (int s = 0; s < kMeasuredSourceCount; ++s) {
        const auto source = static_cast<MeasuredSource>(s);
        const SourceInFrame in = Source(source, frame, references);
        const Meaning meaning{in.present, in.meaning};
        auto& earlier = meanings_[static_cast<std::size_t>(s)];
        // The reset comes before the new value is added, which makes that value the first of the
        // fresh statistics. A source seen for the first time has nothing to reset.
        if (earlier && *earlier != meaning) ResetSource(source);
        earlier = meaning;
        for (MeasurementReading& reading : readings_) {
            if (reading.chosen.source != source) continue;
            auto& row = measured[static_cast<std::size_t>(s)];
            if (!row) {
                const std::optional<int> reference = ReferenceSlotOf(source);
                // The order matters: an absent source has no trace to measure, a reference takes
                // its kept row, the math trace is measured in each new frame, and a channel uses
                // the instrument's own table.
                row = !in.present                    ? Undetermined()
                      : in.trace != nullptr && reference ? ReferenceRow(*reference, *in.trace)
                      : in.trace != nullptr               ? MeasureTrace(*in.trace)
                      : in.instrumentRow                  ? *in.instrumentRow
                                                          : Undetermined();
            }
            reading.current = (*row)[static_cast<std::size_t>(reading.chosen.item)];
            reading.unit = in.unit;
            reading.clipped = in.present && in.clipped;
            if (std::isfinite(reading.current)) reading.statistics.Add(reading.current);
        }
    }
}

// Clears the statistics alone; current values, meanings and kept reference rows stay.
void MeasurementStatistics::Reset() {
    for (MeasurementReading& reading : readings_) reading.statistics.Reset();
}

// Keeps one row per slot, recognised by the trace's address, so an unchanged reference is measured
// once and not with every frame.
const MeasurementRow& MeasurementStatistics::ReferenceRow(int reference, const ShownTrace& trace) {
    MeasuredReference& measured = measuredReferences_[static_cast<std::size_t>(reference)];
    if (measured.trace != &trace) measured = MeasuredReference{&trace, MeasureTrace(trace)};
    return measured.row;
}

void MeasurementStatistics::ResetSource(MeasuredSource source) {
    if (const std::optional<int> reference = ReferenceSlotOf(source)) {
        // Drops the kept row as well, so a slot emptied and filled again is measured anew even if
        // the new trace lies at the old address.
        measuredReferences_[static_cast<std::size_t>(*reference)] = MeasuredReference{};
    }
    for (MeasurementReading& reading : readings_) {
        if (reading.chosen.source == source) reading.statistics.Reset();
    }
}

}  // namespace qvscope
