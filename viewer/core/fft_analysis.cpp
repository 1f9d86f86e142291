// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_analysis.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <cmath>
#include <numbers>

namespace qvscope {

namespace {

// FFTW's planner is one for the process and not thread-safe: analysers on
// different threads make and destroy their plans one at a time.
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct FftAnalyser::Plan {
    std::size_t points = 0;
    double* input = nullptr;
    fftw_complex* output = nullptr;
    fftw_plan plan = nullptr;
    FftWindow window = FftWindow::kHann;
    std::vector<double> coefficients;
    double coherentGain = 1.0;

    explicit Plan(std::size_t size) : points(size) {
        const std::lock_guard hold(PlannerLock());
        input = fftw_alloc_real(points);
        output = fftw_alloc_complex(points / 2 + 1);
        plan = fftw_plan_dft_r2c_1d(static_cast<int>(points), input, output, FFTW_ESTIMATE);
    }
    ~Plan() {
        const std::lock_guard hold(PlannerLock());
        fftw_destroy_plan(plan);
        fftw_free(output);
        fftw_free(input);
    }
    void Window(FftWindow chosen) {
        if (!coefficients.empty() && chosen == window) return;
        window = chosen;
        coefficients = WindowCoefficients(window, points);
        coherentGain = FiguresOf(coefficients).coherentGain;
    }
};

FftAnalyser::FftAnalyser() = default;
FftAnalyser::~FftAnalyser() = default;

FftTrace FftAnalyser::Analyse(const std::vector<double>& values, double sampleRate, FftWindow window, int source) {
    FftTrace trace;
    trace.source = source;
    trace.window = window;
    const std::size_t points = values.size();
    if (points < kFewestPoints || !(sampleRate > 0.0)) return trace;
    std::unique_ptr<Plan>& slot = plans_[points];
    if (!slot) slot = std::make_unique<Plan>(points);
    Plan& plan = *slot;
    plan.Window(window);
    for (std::size_t i = 0; i < points; ++i) plan.input[i] = values[i] * plan.coefficients[i];
    fftw_execute(plan.plan);
    // A sine of amplitude A on a bin gives |X| = A * N * gain / 2; its RMS is
    // A / sqrt(2). The DC bin and, for an even N, the last bin have no pair.
    const double scale = 1.0 / (double(points) * plan.coherentGain);
    const std::size_t bins = points / 2 + 1;
    trace.binHz = sampleRate / double(points);
    trace.rms.resize(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        const double magnitude = std::hypot(plan.output[k][0], plan.output[k][1]) * scale;
        const bool unpaired = k == 0 || 2 * k == points;
        trace.rms[k] = static_cast<float>(unpaired ? magnitude : magnitude * std::numbers::sqrt2);
    }
    return trace;
}

double LevelDbv(double rms) {
    return rms > 0.0 ? std::max<double>(kFftFloorDbv, 20.0 * std::log10(rms)) : kFftFloorDbv;
}

}  // namespace qvscope
