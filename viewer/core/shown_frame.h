// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One frame as the window shows it: the traces in volts on their time axes,
// the settings they were taken with and everything computed from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "acquisition_state.h"
#include "qv/client/measurement_items.h"
#include "qv/client/multimeter.h"
#include "qv/client/plot/screen_span.h"
#include "qv/client/scope_settings.h"
#include "math_trace.h"
#include "pass_fail_test.h"
#include "fft_analysis.h"

namespace qvscope {

inline constexpr int kMathTrace = 3;

struct ShownTrace {
    int channel = 1;  // 1, 2, or kMathTrace
    std::vector<float> volts;
    double firstTime = 0.0;  // seconds from the trigger
    double interval = 0.0;
    qv::client::ChannelScale scale;  // the math trace keeps channel 1's for its time axis only
    std::optional<MathScale> math;  // the math trace's own, in its own unit
    // In the Envelope acquisition mode, the lowest and highest each point took
    // over the frames gathered (frame_averager.h); empty otherwise.
    std::vector<float> envelopeLow{};
    std::vector<float> envelopeHigh{};

    // Where the trace's values sit on the screen: a channel by its volts/div
    // and position, the math trace by its own scale about the middle.
    qv::client::plot::TraceScale PlotScale() const;
};

// How the frame is drawn: against time with the trigger where the horizontal
// position puts it, CH2 against CH1, or rolling with the newest point at the
// right edge.
enum class ScreenView { kYt, kXy, kRoll };

// Why a frame is not drawn in the format the instrument reads back.
enum class FormatNotice {
    kNone,
    kXyNeedsBothChannels,   // drawn against time
    kRollAtSlowTimeBases,   // faster than kFastestRollTimeIndex: drawn against time, triggered
};

// How a frame read under `scope` is drawn, and why not in its format: the
// one choice the picture, its markers and the trigger's detection follow.
struct ViewChoice {
    ScreenView view = ScreenView::kYt;
    FormatNotice notice = FormatNotice::kNone;
};
ViewChoice ViewOf(const qv::client::ScopeSettings& scope);

struct ShownFrame {
    std::uint64_t number = 0;
    qv::client::ScopeSettings settings;
    // The last setting change (by the worker's number) whose read-back the settings hold.
    std::uint64_t changesRead = 0;
    double sampleRate = 0.0;  // the instrument's ADC rate, samples per second (as dsoGetSampleRate gives it)
    double pointRate = 0.0;   // of the record as read: 100 per division, or the ADC's where not interpolated
    // Points shown per ADC sample: QVHardDll's sin(x)/x at the fast time
    // bases, or the viewer's (in the method chosen) where the frame came as
    // sampled; 1 at the slow time bases.
    double interpolationFactor = 1.0;
    ScreenView view = ScreenView::kYt;
    FormatNotice notice = FormatNotice::kNone;
    // Whether the frame triggered; empty when it cannot tell (trigger_detection.h).
    std::optional<bool> triggered;
    // The traces and measurements are those of the last triggered frame:
    // Normal sweep with no trigger keeps the picture.
    bool pictureHeld = false;
    SingleShot single = SingleShot::kNone;
    std::array<bool, 2> clipped{};  // by channel, of the samples read
    // The channels that are on, then math; in roll the rolling record's, the
    // newest point at time 0; in XY channel 1 and 2, point i of each a pair.
    std::vector<ShownTrace> traces;
    std::array<std::optional<qv::client::MeasurementRow>, 2> measurements;
    std::vector<FftTrace> fft;  // one per source the FFT options turn on: CH1, CH2, math
    std::optional<PassFailCounts> passFail;
    std::optional<qv::client::DmmReading> multimeter;
    // The frames the traces are the average or envelope of; 0 in Normal.
    int averagedFrames = 0;

    const ShownTrace* Trace(int channel) const;
};

}  // namespace qvscope
