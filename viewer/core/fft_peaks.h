// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The highest peaks of a spectrum: local maxima, each the top of its own
// tone (no two within one main lobe of each other), highest first.
#pragma once

#include <cstddef>
#include <vector>

namespace qvscope {

struct FftPeak {
    std::size_t bin = 0;
    // Between bins where the tone lies: the vertex of the parabola through
    // the levels in dB of the bin and its two neighbours.
    double hz = 0.0;
    double level = 0.0;  // the spectrum's value there (V RMS, or the source's unit)
};

// Among bins first .. last (inclusive; clamped to the spectrum), at most
// `count` peaks, highest first. A peak is a bin above its lower neighbour and
// not below its higher one; a lower peak within `separationBins` of a higher
// one is dropped. Bins outside first .. last still count as neighbours; the
// spectrum's two ends have none beyond them.
std::vector<FftPeak> HighestPeaks(const std::vector<float>& levels, double binHz, std::size_t first,
                                  std::size_t last, std::size_t count, int separationBins);

}  // namespace qvscope
