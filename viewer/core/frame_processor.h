// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Turns a frame as read (sample codes of both channels) into the frame the
// window shows: interpolation where the frame came as sampled, software
// trigger, channel math, fft and mask test through the processing library,
// and the view the format asks for: against time, XY or the rolling record.
#pragma once

#include <QVSoftDll.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "frame_averager.h"
#include "interpolation.h"
#include "math_trace.h"
#include "qv/client/scope_control.h"
#include "pass_fail_test.h"
#include "roll_record.h"
#include "shown_frame.h"
#include "fft_options.h"
#include "frame_ffts.h"

namespace qvscope {

struct ProcessingOptions {
    // Between the ADC's samples where QVHardDll leaves a fast frame as sampled.
    InterpolationMethod method = InterpolationMethod::kSinc;
    bool softwareTrigger = true;
    MathOperation math = MathOperation::kNone;
    FftOptions fft;
    AveragingOptions averaging;  // of the traces against time
};

// One record per channel (codes; a channel that is off reads zeros) and the
// measurement table, as read.
struct RawFrame : qv::client::SampleFrame {
    bool measured = false;
    // Normal sweep with no trigger: the frame's traces are not shown, nor averaged.
    bool untriggeredInNormalSweep = false;
};

class FrameProcessor {
public:
    // The host's clock, by which the roll display moves on.
    using Clock = std::function<RollRecord::Clock::time_point()>;

    explicit FrameProcessor(Clock clock = RollRecord::Clock::now) : clock_(std::move(clock)) {}

    ShownFrame Process(const RawFrame& raw, const qv::client::ScopeSettings& scope, const ProcessingOptions& options);
    PassFailTest& passFail() { return passFail_; }

private:
    ShownTrace ChannelTrace(int channel, const std::vector<std::uint16_t>& codes, const CaptureControl& control,
                            const qv::client::ChannelScale& scale, double interval, double factor,
                            InterpolationMethod method);

    Clock clock_;
    RollRecord roll_;
    FrameFfts ffts_;
    PassFailTest passFail_;
    FrameAverager averager_;
    std::vector<std::uint16_t> interpolated_;
    std::vector<double> sincTable_;
};

// The record's sample codes as the processing library takes them (0..255).
std::vector<std::uint16_t> CodesOf(const std::vector<std::int16_t>& samples);

}  // namespace qvscope
