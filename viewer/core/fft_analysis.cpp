// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_analysis.h"

#include <QVSoftDll.h>
#include <fftw3.h>

#include <cmath>
#include <numbers>

namespace qvscope {

// FFTW's planner is not thread-safe: each analyser plans once, on the thread
// that first uses it (the acquisition worker), and reuses the plan.
struct FftAnalyser::Plan {
    double* input = nullptr;
    fftw_complex* output = nullptr;
    fftw_plan plan = nullptr;
    std::vector<double> window;

    Plan() {
        input = fftw_alloc_real(kPoints);
        output = fftw_alloc_complex(kPoints / 2 + 1);
        plan = fftw_plan_dft_r2c_1d(kPoints, input, output, FFTW_ESTIMATE);
        window.resize(kPoints);
        for (int i = 0; i < kPoints; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kPoints);
    }
    ~Plan() {
        fftw_destroy_plan(plan);
        fftw_free(output);
        fftw_free(input);
    }
};

FftAnalyser::FftAnalyser() = default;
FftAnalyser::~FftAnalyser() = default;

FftTrace FftAnalyser::Analyse(const std::vector<std::uint16_t>& codes, const qv::client::ChannelScale& scale,
                              double sampleRate, int channel) {
    FftTrace trace;
    trace.channel = channel;
    const std::uint32_t centre = static_cast<std::uint32_t>(codes.size() / 2);
    if (codes.size() < kPoints || !(sampleRate > 0.0) || centre < kPoints / 2) return trace;
    std::vector<std::uint16_t> source(kPoints);
    if (dsoSFGetFFTSrcData(codes.data(), centre, source.data()) != 1) return trace;
    if (!plan_) plan_ = std::make_unique<Plan>();
    for (int i = 0; i < kPoints; ++i) {
        plan_->input[i] = qv::client::SampleToVolts(static_cast<std::int16_t>(source[i]), scale) * plan_->window[i];
    }
    fftw_execute(plan_->plan);
    // A sine of amplitude A gives |X| = A * N / 4 under the Hann window
    // (coherent gain 1/2); its RMS is A / sqrt(2). The DC bin has no factor 2.
    trace.binHz = sampleRate / kPoints;
    trace.dbv.resize(kPoints / 2 + 1);
    for (int k = 0; k <= kPoints / 2; ++k) {
        const double magnitude = std::hypot(plan_->output[k][0], plan_->output[k][1]);
        const double amplitude = magnitude * (k == 0 ? 2.0 : 4.0) / kPoints;
        const double rms = k == 0 ? amplitude : amplitude / std::numbers::sqrt2;
        trace.dbv[k] = rms > 0.0 ? std::max(kFftFloorDbv, static_cast<float>(20.0 * std::log10(rms)))
                                 : kFftFloorDbv;
    }
    return trace;
}

}  // namespace qvscope
