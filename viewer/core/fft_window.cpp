// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_window.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace qvscope {
namespace {

// w[i] = a0 - a1 cos(2 pi i / N) + a2 cos(4 pi i / N) - ...
constexpr std::array<double, 1> kRectangular{1.0};
constexpr std::array<double, 2> kHann{0.5, 0.5};
constexpr std::array<double, 2> kHamming{0.54, 0.46};
// Four terms, the -92 dB side lobes.
constexpr std::array<double, 4> kBlackmanHarris{0.35875, 0.48829, 0.14128, 0.01168};
// Five terms, flat over a bin to a few thousandths of a dB: levels of tones
// between bins read right.
constexpr std::array<double, 5> kFlatTop{0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};

std::span<const double> TermsOf(FftWindow window) {
    switch (window) {
        case FftWindow::kRectangular: return kRectangular;
        case FftWindow::kHann: return kHann;
        case FftWindow::kHamming: return kHamming;
        case FftWindow::kBlackmanHarris: return kBlackmanHarris;
        case FftWindow::kFlatTop: return kFlatTop;
    }
    return kHann;
}

}  // namespace

std::vector<double> WindowCoefficients(FftWindow window, std::size_t points) {
    const std::span<const double> terms = TermsOf(window);
    std::vector<double> coefficients(points);
    for (std::size_t i = 0; i < points; ++i) {
        double sum = 0.0;
        double sign = 1.0;
        for (std::size_t k = 0; k < terms.size(); ++k) {
            sum += sign * terms[k] * std::cos(2.0 * std::numbers::pi * double(k) * double(i) / double(points));
            sign = -sign;
        }
        coefficients[i] = sum;
    }
    return coefficients;
}

WindowFigures FiguresOf(const std::vector<double>& coefficients) {
    double sum = 0.0;
    double squares = 0.0;
    for (const double w : coefficients) {
        sum += w;
        squares += w * w;
    }
    WindowFigures figures;
    if (coefficients.empty() || sum == 0.0) return figures;
    const double points = double(coefficients.size());
    figures.coherentGain = sum / points;
    figures.noiseBandwidthBins = points * squares / (sum * sum);
    return figures;
}

int MainLobeHalfWidthBins(FftWindow window) {
    // A sum of K cosines has its first zeros K bins either side of the tone.
    return static_cast<int>(TermsOf(window).size());
}

}  // namespace qvscope
