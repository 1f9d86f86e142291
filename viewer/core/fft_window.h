// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The windows the FFT view offers, as sums of cosines over the record
// (periodic: the record is taken as one period of a longer signal), and the
// two figures that make their levels comparable: the coherent gain, by which
// a sine's level is corrected, and the equivalent noise bandwidth.
#pragma once

#include <cstddef>
#include <vector>

namespace qvscope {

enum class FftWindow { kRectangular, kHann, kHamming, kBlackmanHarris, kFlatTop };
inline constexpr int kFftWindowCount = 5;

// w[i] for i in 0 .. points-1.
std::vector<double> WindowCoefficients(FftWindow window, std::size_t points);

struct WindowFigures {
    double coherentGain = 1.0;        // mean of the coefficients
    double noiseBandwidthBins = 1.0;  // N * sum(w^2) / sum(w)^2
};
WindowFigures FiguresOf(const std::vector<double>& coefficients);

// Half the width of the window's main lobe in bins: two peaks closer than
// this are one tone's.
int MainLobeHalfWidthBins(FftWindow window);

}  // namespace qvscope
