// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the FFT view analyses and how it shows it: the sources, the window
// and the averaging (the acquisition worker's part), and the band, the level
// unit and the peaks marked (the view's part).
#pragma once

#include <array>

#include "fft_window.h"

namespace qvscope {

enum class FftLevelUnit { kDbv, kVoltsRms };

struct FftOptions {
    // CH1, CH2 and the math trace; the view shows while any is on.
    std::array<bool, 3> sources{};
    FftWindow window = FftWindow::kHann;
    int averages = 1;  // power average over this many frames, 1 .. kMostFftAverages
    FftLevelUnit unit = FftLevelUnit::kDbv;
    int peaks = 3;  // marked and listed, 0 .. kMostFftPeaks
    // The band shown: centre ± span / 2, kept within 0 .. half the rate; a
    // span of 0 shows the whole band.
    double centreHz = 0.0;
    double spanHz = 0.0;

    bool AnySource() const { return sources[0] || sources[1] || sources[2]; }
    bool operator==(const FftOptions&) const = default;
};

inline constexpr int kMostFftAverages = 256;
inline constexpr int kMostFftPeaks = 10;

}  // namespace qvscope
