// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_control.h"

#include <QVHardDll.h>
#include <QVSoftDll.h>

#include <string>
#include <vector>

#include "engineering_value.h"
#include "errors.h"

namespace qvctl {
namespace {

constexpr uint16_t kQuery = 0;
constexpr uint16_t kSet = 1;
constexpr uint32_t kFramePoints = 1200;
constexpr int kTableRow = kMeasurementCount;

// The query form of a setting export answers 0 both for a failure and for a
// setting whose value is 0 (a channel off, 10 mV/div): the settings read
// before it has already shown that the instrument answers, so 0 is a value.
ScopeState QueryState(uint16_t slot) {
    ScopeState state;
    for (uint16_t c = 0; c < 2; ++c) {
        state.on[c] = dsoQVSetCHOnOff(slot, 0, c, kQuery) != 0;
        state.scale[c].voltsIndex = dsoQVSetCHVolt(slot, 0, c, kQuery);
        state.scale[c].position = dsoQVSetCHPos(slot, 0, c, kQuery);
        state.scale[c].probeCode = dsoQVSetCHProbe(slot, 0, c, kQuery);
    }
    state.timeIndex = dsoQVSetTimeDiv(slot, 0, kQuery);
    state.triggerFraction = dsoQVSetTriggerHPos(slot, 0, kQuery) / 100.0;
    state.triggerChannel = dsoQVSetTriggerSource(slot, 0, kQuery) == 1 ? 2 : 1;
    state.triggerLevel = dsoQVSetTriggerVPos(slot, 0, kQuery);
    state.fallingSlope = dsoQVSetTriggerSlope(slot, 0, kQuery) == 1;
    return state;
}

void ApplyChannelRequest(const Instrument& instrument, const ScopeRequest& request, uint16_t c) {
    const uint16_t slot = instrument.slot();
    if (request.channelsOn) {
        const bool on = (*request.channelsOn)[c];
        // The set form answers the value stored: 0 for "off" reads as failure.
        if (dsoQVSetCHOnOff(slot, on ? 1 : 0, c, kSet) != (on ? 1 : 0)) instrument.Fail("dsoQVSetCHOnOff");
    }
    if (request.voltsIndex[c] && dsoQVSetCHVolt(slot, static_cast<int16_t>(*request.voltsIndex[c]), c, kSet) !=
                                     *request.voltsIndex[c]) {
        instrument.Fail("dsoQVSetCHVolt");
    }
    if (request.coupling[c]) {
        const auto code = static_cast<int16_t>(*request.coupling[c]);
        if (dsoQVSetCHCouple(slot, code, c, kSet) != code) instrument.Fail("dsoQVSetCHCouple");
    }
}

void ApplyTimingRequest(const Instrument& instrument, const ScopeRequest& request) {
    const uint16_t slot = instrument.slot();
    if (request.timeIndex &&
        dsoQVSetTimeDiv(slot, static_cast<int16_t>(*request.timeIndex), kSet) != *request.timeIndex) {
        instrument.Fail("dsoQVSetTimeDiv");
    }
    if (request.triggerChannel) {
        const int16_t source = static_cast<int16_t>(*request.triggerChannel - 1);
        if (dsoQVSetTriggerSource(slot, source, kSet) != source) instrument.Fail("dsoQVSetTriggerSource");
    }
    if (request.fallingSlope) {
        const int16_t slope = *request.fallingSlope ? 1 : 0;
        if (dsoQVSetTriggerSlope(slot, slope, kSet) != slope) instrument.Fail("dsoQVSetTriggerSlope");
    }
}

void ApplyTriggerLevel(const Instrument& instrument, double volts, ScopeState& state) {
    const ChannelScale& scale = state.scale[state.triggerChannel - 1];
    const std::optional<int> level = TriggerLevelForVolts(volts, scale);
    if (!level) {
        throw UsageError("--trigger-level " + FormatEngineering(volts, "V") + " is off the screen of CH" +
                         std::to_string(state.triggerChannel) + " (" +
                         FormatEngineering(TriggerLevelToVolts(255, scale), "V") + " .. " +
                         FormatEngineering(TriggerLevelToVolts(0, scale), "V") + ")");
    }
    // A failed set stores level 255, which a successful one returns for level 255 too.
    const int16_t stored = dsoQVSetTriggerVPos(instrument.slot(), static_cast<int16_t>(*level), kSet);
    if (stored == 0 && *level != 0) instrument.Fail("dsoQVSetTriggerVPos");
    state.triggerLevel = stored;
}

std::vector<double> ToVolts(const std::vector<int16_t>& samples, const ChannelScale& scale) {
    std::vector<double> volts(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) volts[i] = SampleToVolts(samples[i], scale);
    return volts;
}

Capture EmptyCapture(const ScopeState& state) {
    Capture capture;
    capture.secondsPerDiv = SecondsPerDivision(state.timeIndex);
    // The record holds the screen's 100 points per division at every time base.
    capture.sampleInterval = 1.0 / dsoSFGetFFTSa(capture.secondsPerDiv);
    capture.triggerChannel = state.triggerChannel;
    capture.triggerLevelVolts = TriggerLevelToVolts(state.triggerLevel, state.scale[state.triggerChannel - 1]);
    capture.fallingSlope = state.fallingSlope;
    for (int c = 0; c < 2; ++c) {
        if (state.on[c]) capture.channels.push_back(ChannelSetup{c + 1, state.scale[c]});
    }
    const double triggerIndex = state.triggerFraction * kFramePoints;
    capture.time.resize(kFramePoints);
    for (uint32_t i = 0; i < kFramePoints; ++i) capture.time[i] = (i - triggerIndex) * capture.sampleInterval;
    return capture;
}

}  // namespace

ScopeState ReadScopeState(const Instrument& instrument) {
    instrument.Check(dsoInitHard(instrument.slot()), "dsoInitHard");
    return QueryState(instrument.slot());
}

ScopeState ApplyScopeRequest(const Instrument& instrument, const ScopeRequest& request) {
    instrument.Check(dsoInitHard(instrument.slot()), "dsoInitHard");
    for (uint16_t c = 0; c < 2; ++c) ApplyChannelRequest(instrument, request, c);
    ApplyTimingRequest(instrument, request);
    ScopeState state = QueryState(instrument.slot());
    if (request.triggerLevelVolts) ApplyTriggerLevel(instrument, *request.triggerLevelVolts, state);
    return state;
}

Capture AcquireFrames(const Instrument& instrument, const ScopeState& state, int count, bool measure,
                      const std::function<void(int)>& onFrame) {
    if (!state.on[0] && !state.on[1]) throw UsageError("both channels are off: enable one with --channels");
    const uint16_t slot = instrument.slot();
    for (int16_t c = 0; c < 2; ++c) {
        if (state.on[c]) dsoQVSetMeasureItem(slot, c, measure ? kAllMeasurementsMask : 0);
    }
    Capture capture = EmptyCapture(state);
    std::vector<int16_t> samples[2] = {std::vector<int16_t>(kFramePoints), std::vector<int16_t>(kFramePoints)};
    for (int f = 0; f < count; ++f) {
        instrument.Check(dsoQVGetSourceData(slot, samples[0].data(), samples[1].data(), kFramePoints),
                         "dsoQVGetSourceData");
        double table[2 * kTableRow] = {};
        if (measure) dsoQVGetGetMeasure(slot, table);
        Frame frame;
        for (int c = 0; c < 2; ++c) {
            if (!state.on[c]) continue;
            ChannelFrame channel{ToVolts(samples[c], state.scale[c]), std::nullopt};
            if (measure) channel.measurements = ToPhysical(table + c * kTableRow, state.scale[c]);
            frame.channels.push_back(std::move(channel));
        }
        capture.frames.push_back(std::move(frame));
        if (onFrame) onFrame(f + 1);
    }
    return capture;
}

}  // namespace qvctl
