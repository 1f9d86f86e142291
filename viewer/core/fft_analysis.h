// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The spectrum of one record: FFTW transforms the whole record as read under
// the chosen window, and each bin's magnitude, corrected by the window's
// coherent gain, is the RMS of the sine it stands for (the DC bin the mean).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "fft_window.h"

namespace qvscope {

struct FftTrace {
    int source = 1;           // 1, 2 or the math trace (kMathTrace)
    double binHz = 0.0;       // bin k is at k * binHz
    std::vector<float> rms;   // bins 0 .. N/2, in V RMS (the math trace: its own unit)
    FftWindow window = FftWindow::kHann;
    int averaged = 1;         // frames in the power average
};

class FftAnalyser {
public:
    FftAnalyser();
    ~FftAnalyser();
    FftAnalyser(const FftAnalyser&) = delete;
    FftAnalyser& operator=(const FftAnalyser&) = delete;

    // Fewer than kFewestPoints values or a rate that is not positive give no bins.
    FftTrace Analyse(const std::vector<double>& values, double sampleRate, FftWindow window, int source);

    static constexpr std::size_t kFewestPoints = 16;

private:
    struct Plan;
    // A plan for each size of record met, made once and reused; the window's
    // coefficients kept with it for the last window used.
    std::map<std::size_t, std::unique_ptr<Plan>> plans_;
};

// The floor of the view: a bin of no energy reads this rather than -inf.
inline constexpr float kFftFloorDbv = -160.0f;

// 20 log10(rms), no lower than the floor.
double LevelDbv(double rms);

}  // namespace qvscope
