// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The spectra a frame carries: of each source the FFT options turn on, in
// the order CH1, CH2, math, each power-averaged over the new records since
// the last change of a setting (run/stop aside), the rate, the sources, the
// window, the math operation or the number averaged. A record that is not
// new leaves the average as it is and the frame carries it unchanged.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "fft_analysis.h"
#include "fft_options.h"
#include "math_trace.h"
#include "qv/client/scope_settings.h"
#include "fft_power_average.h"

namespace qvscope {

// One source's record in its unit, at the rate of the record as read; empty
// when the source has none in this frame.
struct SpectrumSources {
    std::array<std::vector<double>, 3> values;  // CH1, CH2, math
    MathOperation math = MathOperation::kNone;  // what the math values are: another starts its average again
};

// What a frame's record is to the average.
enum class SpectrumRecord {
    kNew,       // acquired while running, and shown: averaged in
    kReadAgain, // a stopped instrument's record read again: in the average already
    kUnshown,   // Normal sweep without a trigger: not the signal shown, never averaged
};

class FrameFfts {
public:
    std::vector<FftTrace> Analyse(const SpectrumSources& sources, double pointRate,
                                  const qv::client::ScopeSettings& scope, const FftOptions& options,
                                  SpectrumRecord record = SpectrumRecord::kNew);

private:
    // Whether the average started again.
    bool RestartOnChange(const qv::client::ScopeSettings& scope, const FftOptions& options, double pointRate,
                         MathOperation math);
    std::vector<FftTrace> AddToAverage(const SpectrumSources& sources, double pointRate, const FftOptions& options);

    FftAnalyser analyser_;
    std::array<FftPowerAverage, 3> averages_;
    std::optional<qv::client::ScopeSettings> scope_;
    FftOptions options_;
    double pointRate_ = 0.0;
    MathOperation math_ = MathOperation::kNone;
    std::vector<FftTrace> averaged_;  // the last frame's, handed on while no new record comes
};

}  // namespace qvscope
