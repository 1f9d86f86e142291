// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_processor.h"

#include <QVHardDll.h>
#include <QVSoftDll.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qvscope {
namespace {

constexpr std::size_t kShortestRecord = 32;

// Bit 0 stands for the first channel and bit 1 for the second, so both on gives 3.
std::uint16_t MaskOf(const std::array<bool, 2>& on) {
    return static_cast<std::uint16_t>((on[0] ? 1 : 0) | (on[1] ? 2 : 0));
}

// Seconds from the trigger of record position `position`.
double TimeOfPosition(double position, const CaptureControl& control, double interval) {
    // Positions may be fractional. With 1000 samples and a trigger at 50 percent, position 600
    // lies 100 intervals after the trigger and position 0 lies 500 before it.
    return (position - control.triggerPosPercent * 0.01 * control.recordLength) * interval;
}

ShownTrace MathTrace(const RawFrame& raw, const qv::client::ScopeSettings& scope, MathOperation operation,
                     const CaptureControl& control, double interval) {
    ShownTrace trace;
    trace.channel = kMathTrace;
    trace.scale = scope.scale[0];
    trace.interval = interval;
    trace.firstTime = TimeOfPosition(0.0, control, interval);
    trace.volts = MathValues(operation, raw.samples[0], scope.scale[0], raw.samples[1], scope.scale[1]);
    trace.math = MathScale{MathPerDivision(trace.volts), UnitOf(operation)};
    return trace;
}


// The ADC's rate as dsoGetSampleRate gives it: 100 samples per division, at
// most 2.5e8 with one channel on and 1.25e8 with two (1e8 at 500 ns/div).
// For records that come without the library's own figure.
double ModelSampleRate(const qv::client::ScopeSettings& scope) {
    constexpr int kHalfMicrosecondPerDivision = 6;
    const double hundredPerDivision = kPointsPerDivision / qv::client::SecondsPerDivision(scope.timeIndex);
    const bool both = scope.on[0] && scope.on[1];
    const double highest = !both                                          ? 2.5e8
                           : scope.timeIndex == kHalfMicrosecondPerDivision ? 1e8
                                                                          : 1.25e8;
    return std::min(hundredPerDivision, highest);
}

// QVHardDll interpolates the fast frames to 100 points per division, but
// only when the trigger's channel is on; otherwise it leaves them as the ADC
// sampled them.
bool InterpolatedByTheLibrary(const qv::client::ScopeSettings& scope) {
    const bool both = scope.on[0] && scope.on[1];
    const int slowestInterpolated =
        both ? QV_INTERPOLATED_TIME_INDEX_MAX_TWO_CHANNELS : QV_INTERPOLATED_TIME_INDEX_MAX_ONE_CHANNEL;
    const bool triggerChannelOn = scope.on[scope.triggerChannel == 2 ? 1 : 0];
    return triggerChannelOn && scope.timeIndex <= slowestInterpolated;
}

// Points per second of the record as read.
double PointRate(const qv::client::ScopeSettings& scope, double sampleRate) {
    if (InterpolatedByTheLibrary(scope)) return kPointsPerDivision / qv::client::SecondsPerDivision(scope.timeIndex);
    return sampleRate;
}

// The trigger's channel is never stretched by the viewer (it stretches only
// frames whose trigger channel is off), so the software trigger searches its
// record as read.
double SoftwareTriggerShift(const std::vector<std::uint16_t>& codes, const CaptureControl& control, double interval) {
    const std::int32_t correction = dsoSFFindTriggerShake(codes.data(), &control);
    const double crossing = std::trunc(control.recordLength * control.triggerPosPercent * 0.01 + 0.5) + correction;
    return TimeOfPosition(crossing, control, interval);
}

// The records the spectra are taken of, before roll replaces the traces:
// each channel's as read, in volts, and the math trace's in its unit.
SpectrumSources SpectrumSourcesOf(const std::array<std::vector<std::uint16_t>, 2>& codes,
                                  const qv::client::ScopeSettings& scope, const ShownTrace* math,
                                  const FftOptions& options) {
    SpectrumSources sources;
    for (int c = 0; c < 2; ++c) {
        if (!options.sources[c] || !scope.on[c]) continue;
        sources.values[c].reserve(codes[c].size());
        for (const std::uint16_t code : codes[c]) {
            sources.values[c].push_back(qv::client::SampleToVolts(static_cast<std::int16_t>(code), scope.scale[c]));
        }
    }
    if (options.sources[2] && math != nullptr) sources.values[2].assign(math->volts.begin(), math->volts.end());
    return sources;
}

// The same rule as the history's (IsNewAcquisition), known here before the
// frame is: a stopped instrument's record read again, or Normal sweep's
// record that did not trigger, must not take the average's place.
SpectrumRecord SpectrumRecordOf(const RawFrame& raw, const qv::client::ScopeSettings& scope) {
    if (raw.untriggeredInNormalSweep) return SpectrumRecord::kUnshown;
    return scope.running ? SpectrumRecord::kNew : SpectrumRecord::kReadAgain;
}

}  // namespace

std::vector<std::uint16_t> CodesOf(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint16_t> codes(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The clamp comes before the unsigned cast, since -1 would otherwise wrap to 65535. Here
        // -1 becomes 0 and 300 becomes 255.
        codes[i] = static_cast<std::uint16_t>(std::clamp<int>(samples[i], 0, 255));
    }
    return codes;
}

ShownTrace FrameProcessor::ChannelTrace(int channel, const std::vector<std::uint16_t>& codes,
                                        const CaptureControl& control, const qv::client::ChannelScale& scale,
                                        double interval, double factor, InterpolationMethod method) {
    const InterpolationLayout layout = Interpolate(method, control, factor, codes, interpolated_, sincTable_);
    ShownTrace trace;
    trace.channel = channel;
    trace.scale = scale;
    trace.interval = layout.sourceStep * interval;
    trace.firstTime = TimeOfPosition(layout.sourceAtFirst, control, interval);
    const std::size_t end = std::min<std::size_t>(layout.first + std::size_t{layout.count}, interpolated_.size());
    trace.volts.reserve(end > layout.first ? end - layout.first : 0);
    for (std::size_t i = layout.first; i < end; ++i) {
        trace.volts.push_back(static_cast<float>(qv::client::SampleToVolts(static_cast<std::int16_t>(interpolated_[i]), scale)));
    }
    return trace;
}

ShownFrame FrameProcessor::Process(const RawFrame& raw, const qv::client::ScopeSettings& scope,
                                   const ProcessingOptions& options) {
    ShownFrame frame;
    frame.settings = scope;
    frame.sampleRate = raw.sampleRate > 0.0 ? raw.sampleRate : ModelSampleRate(scope);
    frame.pointRate = PointRate(scope, frame.sampleRate);
    if (!(frame.sampleRate > 0.0) || !(frame.pointRate > 0.0)) return frame;
    const double secondsPerDivision = qv::client::SecondsPerDivision(scope.timeIndex);
    frame.interpolationFactor = std::max(1.0, kPointsPerDivision / secondsPerDivision / frame.sampleRate);
    const ViewChoice choice = ViewOf(scope);
    frame.view = choice.view;
    frame.notice = choice.notice;
    if (frame.view != ScreenView::kRoll) roll_.Clear();
    const double interval = 1.0 / frame.pointRate;
    const double factor = InterpolationFactor(interval, secondsPerDivision);
    std::size_t shortest = SIZE_MAX;
    for (int c = 0; c < 2; ++c) {
        if (scope.on[c]) shortest = std::min(shortest, raw.samples[c].size());
    }
    // The trigger searches need a few samples on either side.
    if (shortest == SIZE_MAX || shortest < kShortestRecord) return frame;
    const auto length = static_cast<std::uint32_t>(shortest);
    const CaptureControl control =
        ControlFor(length, scope.timeIndex, MaskOf(scope.on), scope.triggerChannel,
                   static_cast<int>(std::lround(scope.triggerFraction * 100)), scope.triggerLevel, scope.fallingSlope);
    const int triggerIndex = scope.triggerChannel - 1;
    double shift = 0.0;
    std::array<std::vector<std::uint16_t>, 2> codes;
    for (int c = 0; c < 2; ++c) {
        if (!scope.on[c]) continue;
        codes[c] = CodesOf(raw.samples[c]);
        frame.traces.push_back(ChannelTrace(c + 1, codes[c], control, scope.scale[c], interval, factor, options.method));
        if (c == triggerIndex && options.softwareTrigger && frame.view == ScreenView::kYt) {
            shift = SoftwareTriggerShift(codes[c], control, interval);
        }
    }
    if (options.math != MathOperation::kNone && frame.view != ScreenView::kXy && scope.on[0] && scope.on[1] &&
        raw.samples[0].size() == raw.samples[1].size()) {
        frame.traces.push_back(MathTrace(raw, scope, options.math, control, interval));
    }
    for (ShownTrace& trace : frame.traces) trace.firstTime -= shift;
    if (frame.view == ScreenView::kYt) {
        const int shaping = static_cast<int>(options.method) * 100 + (options.softwareTrigger ? 10 : 0) +
                            static_cast<int>(options.math);
        frame.averagedFrames =
            averager_.Apply(frame.traces, scope, shaping, options.averaging, !raw.untriggeredInNormalSweep);
    } else {
        averager_.Restart();
    }
    SpectrumSources spectrumSources = SpectrumSourcesOf(codes, scope, frame.Trace(kMathTrace), options.fft);
    spectrumSources.math = options.math;
    if (frame.view == ScreenView::kRoll) {
        roll_.Append(scope, frame.traces, interval, clock_());
        frame.traces = roll_.Traces();
    }

    for (int c = 0; c < 2; ++c) {
        if (scope.on[c] && raw.measured) {
            frame.measurements[c] = qv::client::ToPhysical(raw.measurements.data() + c * qv::client::kMeasurementCount, scope.scale[c]);
        }
    }
    if (options.fft.AnySource()) {
        frame.fft = ffts_.Analyse(spectrumSources, frame.pointRate, scope, options.fft, SpectrumRecordOf(raw, scope));
    }
    if (passFail_.Active()) {
        const int c = scope.on[0] ? 0 : 1;
        if (scope.on[c]) passFail_.Check(raw.samples[c]);
        frame.passFail = passFail_.Counts();
    }
    return frame;
}

}  // namespace qvscope
