// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/scope_control.h"

#include <QVSoftDll.h>

#include <string>
#include <vector>

#include "qv/client/engineering_value.h"
#include "qv/client/errors.h"

namespace qv::client {
namespace {

// Applies scope settings and captures frames, converting raw samples to volts. ApplyScopeRequest
// initialises the hardware, sends the requested settings and queries the result; AcquireFrames
// takes those settings as the basis for channels, scales and the time axis. Library calls count
// channels from 0, while settings and captures name them 1 and 2. Only enabled channels enter a
// capture, in the same order in its setup list and in each frame.
void ApplyChannelRequest(const Instrument& instrument, const ScopeRequest& request, int c) {
    if (request.channelsOn) SetScopeSetting(instrument, ScopeSetting::kChannelOn, c, (*request.channelsOn)[c] ? 1 : 0);
    if (request.voltsIndex[c]) SetScopeSetting(instrument, ScopeSetting::kVoltsIndex, c, *request.voltsIndex[c]);
    if (request.coupling[c]) {
        SetScopeSetting(instrument, ScopeSetting::kCoupling, c, static_cast<int>(*request.coupling[c]));
    }
}

void ApplyTimingRequest(const Instrument& instrument, const ScopeRequest& request) {
    if (request.timeIndex) SetScopeSetting(instrument, ScopeSetting::kTimeIndex, 0, *request.timeIndex);
    // The request counts channels from 1 and the library from 0, so channel 2 is sent as 1.
    if (request.triggerChannel) SetScopeSetting(instrument, ScopeSetting::kTriggerSource, 0, *request.triggerChannel - 1);
    if (request.fallingSlope) {
        SetScopeSetting(instrument, ScopeSetting::kTriggerSlope, 0,
                        *request.fallingSlope ? QV_SLOPE_FALLING : QV_SLOPE_RISING);
    }
}

// Needs the queried settings, because the level depends on the trigger channel and its scale,
// either of which the same request may have changed.
void ApplyTriggerLevel(const Instrument& instrument, double volts, ScopeSettings& settings) {
    const ChannelScale& scale = settings.scale[settings.triggerChannel - 1];
    const std::optional<int> level = TriggerLevelForVolts(volts, scale);
    if (!level) {
        // Levels count downwards from the top of the screen: the highest sample gives the lower
        // voltage limit and 0 the upper one.
        throw RequestError(RequestDetails(Field::kTriggerLevel, Problem::kOffScreen, FormatEngineering(volts, "V"))
                               .Within(TriggerLevelToVolts(kHighestSample, scale), TriggerLevelToVolts(0, scale))
                               .InUnit("V")
                               .OnChannel(settings.triggerChannel));
    }
    // Stores what the setter answers, so the settings agree with the instrument without a second
    // query.
    settings.triggerLevel = SetScopeSetting(instrument, ScopeSetting::kTriggerLevel, 0, *level);
}

std::vector<double> ToVolts(const std::vector<int16_t>& samples, const ChannelScale& scale) {
    std::vector<double> volts(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) volts[i] = SampleToVolts(samples[i], scale);
    return volts;
}

Capture EmptyCapture(const ScopeSettings& settings) {
    Capture capture;
    capture.secondsPerDiv = SecondsPerDivision(settings.timeIndex);
    capture.sampleInterval = SampleInterval(settings.timeIndex);
    capture.triggerChannel = settings.triggerChannel;
    capture.triggerLevelVolts =
        TriggerLevelToVolts(settings.triggerLevel, settings.scale[settings.triggerChannel - 1]);
    capture.fallingSlope = settings.fallingSlope;
    for (int c = 0; c < 2; ++c) {
        // Disabled channels are skipped, so with only channel 2 on its setup is at index 0 and its
        // number is still 2.
        if (settings.on[c]) capture.channels.push_back(ChannelSetup{c + 1, settings.scale[c]});
    }
    const double triggerIndex = settings.triggerFraction * QV_FRAME_LENGTH;
    capture.time.resize(QV_FRAME_LENGTH);
    // Time 0 lies at the trigger. With a trigger fraction of 0.5, the first half of the frame has
    // negative times; the double triggerIndex keeps the unsigned i from wrapping.
    for (uint32_t i = 0; i < QV_FRAME_LENGTH; ++i) capture.time[i] = (i - triggerIndex) * capture.sampleInterval;
    return capture;
}

}  // namespace

ScopeSettings ApplyScopeRequest(const Instrument& instrument, const ScopeRequest& request) {
    instrument.Check(dsoInitHard(instrument.slot()), "dsoInitHard");
    for (int c = 0; c < 2; ++c) ApplyChannelRequest(instrument, request, c);
    ApplyTimingRequest(instrument, request);
    ScopeSettings settings = QueryScopeSettings(instrument);
    // Comes after the query, which supplies the scale. An off-screen level therefore throws when
    // the other settings have already been sent.
    if (request.triggerLevelVolts) ApplyTriggerLevel(instrument, *request.triggerLevelVolts, settings);
    return settings;
}

// The channel counts from 0 here; a mask of 0 deselects all its items.
void SelectMeasurements(const Instrument& instrument, int channel, bool measure) {
    dsoQVSetMeasureItem(instrument.slot(), static_cast<int16_t>(channel), measure ? kAllMeasurementsMask : 0);
}

// On false, the sample buffers have been reset, but measurements and sample rate keep their
// earlier contents.
bool ReadSampleFrame(const Instrument& instrument, const std::array<bool, 2>& on, bool measure, SampleFrame& frame) {
    for (int c = 0; c < 2; ++c) frame.samples[c].assign(on[c] ? QV_FRAME_LENGTH : 0, 0);
    // A disabled channel has an empty buffer and passes a null pointer in its place.
    if (dsoQVGetSourceData(instrument.slot(), on[0] ? frame.samples[0].data() : nullptr,
                           on[1] ? frame.samples[1].data() : nullptr, QV_FRAME_LENGTH) != 1) {
        return false;
    }
    if (measure) dsoQVGetGetMeasure(instrument.slot(), frame.measurements.data());
    frame.sampleRate = dsoGetSampleRate(instrument.slot());
    return true;
}

Capture AcquireFrames(const Instrument& instrument, const ScopeSettings& settings, int count, bool measure,
                      const std::function<void(int)>& onFrame) {
    if (!settings.on[0] && !settings.on[1]) {
        throw RequestError(RequestDetails(Field::kChannels, Problem::kNoneEnabled));
    }
    for (int c = 0; c < 2; ++c) {
        // The selection precedes the first read, so it already holds for the first frame.
        if (settings.on[c]) SelectMeasurements(instrument, c, measure);
    }
    Capture capture = EmptyCapture(settings);
    SampleFrame read;
    for (int f = 0; f < count; ++f) {
        // The buffer is reused for each frame; clearing it keeps one frame's measurements out of
        // the next.
        read.measurements.fill(0.0);
        if (!ReadSampleFrame(instrument, settings.on, measure, read)) instrument.Fail("dsoQVGetSourceData");
        Frame frame;
        for (int c = 0; c < 2; ++c) {
            if (!settings.on[c]) continue;
            ChannelFrame channel{ToVolts(read.samples[c], settings.scale[c]), std::nullopt};
            // Both channels share one array, the second row starting kMeasurementCount values in.
            // The offset follows the channel number, even when the first channel is off.
            if (measure) channel.measurements = ToPhysical(read.measurements.data() + c * kMeasurementCount, settings.scale[c]);
            frame.channels.push_back(std::move(channel));
        }
        capture.frames.push_back(std::move(frame));
        // Reports the number of frames stored so far, so the first call passes 1.
        if (onFrame) onFrame(f + 1);
    }
    return capture;
}

}  // namespace qv::client
