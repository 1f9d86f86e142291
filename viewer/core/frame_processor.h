// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Turns a frame as read (sample codes of both channels) into the frame the
// window shows: interpolation, software trigger, channel math, fft and
// mask test, all through the processing library.
#pragma once

#include <QVSoftDll.h>

#include <array>
#include <cstdint>
#include <vector>

#include "interpolation.h"
#include "math_trace.h"
#include "qv/client/scope_control.h"
#include "pass_fail_test.h"
#include "shown_frame.h"
#include "fft_analysis.h"

namespace qvscope {

struct ProcessingOptions {
    InterpolationMethod method = InterpolationMethod::kSinc;
    bool softwareTrigger = true;
    MathOperation math = MathOperation::kNone;
    int fftChannel = 0;  // 1 or 2; 0 none
};

// One record per channel (codes; a channel that is off reads zeros) and the
// measurement table, as read.
struct RawFrame : qv::client::SampleFrame {
    bool measured = false;
};

class FrameProcessor {
public:
    ShownFrame Process(const RawFrame& raw, const qv::client::ScopeSettings& scope, const ProcessingOptions& options);
    PassFailTest& passFail() { return passFail_; }

private:
    ShownTrace ChannelTrace(int channel, const std::vector<std::uint16_t>& codes, const CaptureControl& control,
                            const qv::client::ChannelScale& scale, double interval, const ProcessingOptions& options);
    double SoftwareTriggerShift(const std::vector<std::uint16_t>& codes, const CaptureControl& control,
                                double interval, const ProcessingOptions& options);

    FftAnalyser fft_;
    PassFailTest passFail_;
    std::vector<std::uint16_t> interpolated_;
    std::vector<double> sincTable_;
};

// The record's sample codes as the processing library takes them (0..255).
std::vector<std::uint16_t> CodesOf(const std::vector<std::int16_t>& samples);

}  // namespace qvscope
