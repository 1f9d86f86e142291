// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_peaks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qvscope {
namespace {

// The strict test below and the loose one above let a flat top count once, at its first bin: 1, 3,
// 3, 1 gives only k = 1. The last test keeps an all-zero spectrum from giving a peak.
bool IsLocalMaximum(const std::vector<float>& levels, std::size_t k) {
    const bool aboveLower = k == 0 || levels[k] > levels[k - 1];
    const bool notBelowHigher = k + 1 == levels.size() || levels[k] >= levels[k + 1];
    return aboveLower && notBelowHigher && levels[k] > 0.0f;
}

bool NearAny(const std::vector<FftPeak>& peaks, std::size_t bin, int separationBins) {
    return std::any_of(peaks.begin(), peaks.end(), [&](const FftPeak& peak) {
        // Bins are unsigned, so the smaller is taken from the larger to avoid wrapping. A peak
        // exactly separationBins away is kept.
        const auto distance = bin > peak.bin ? bin - peak.bin : peak.bin - bin;
        return distance < static_cast<std::size_t>(std::max(separationBins, 1));
    });
}

// The limit of 1e-12, or -240 dB, keeps a zero neighbour from giving -inf and spoiling the
// parabola.
double Decibels(float level) { return 20.0 * std::log10(std::max(double(level), 1e-12)); }

// Bin k's offset, -0.5 .. 0.5, to the top of the parabola through k-1, k, k+1.
double OffsetBetweenBins(const std::vector<float>& levels, std::size_t k) {
    if (k == 0 || k + 1 >= levels.size()) return 0.0;
    const double lower = Decibels(levels[k - 1]);
    const double centre = Decibels(levels[k]);
    const double higher = Decibels(levels[k + 1]);
    const double curvature = lower - 2.0 * centre + higher;
    // Only a negative curvature has a top. Levels of -6, 0 and -3 dB give a curvature of -9 and an
    // offset of about 0.17, towards the higher neighbour.
    if (!(curvature < 0.0)) return 0.0;
    return std::clamp(0.5 * (lower - higher) / curvature, -0.5, 0.5);
}

}  // namespace

std::vector<FftPeak> HighestPeaks(const std::vector<float>& levels, double binHz, std::size_t first,
                                  std::size_t last, std::size_t count, int separationBins) {
    std::vector<FftPeak> peaks;
    if (levels.empty() || count == 0 || first > last) return peaks;
    // The empty check above must come first, or size() - 1 would wrap. If first lies beyond the
    // clamped last, the loop finds nothing.
    last = std::min(last, levels.size() - 1);
    std::vector<std::size_t> candidates;
    for (std::size_t k = first; k <= last; ++k) {
        if (IsLocalMaximum(levels, k)) candidates.push_back(k);
    }
    // Highest first; of equal levels the lower frequency.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](std::size_t a, std::size_t b) { return levels[a] > levels[b]; });
    // Candidates are compared only with peaks already accepted, so a dropped one suppresses
    // nothing. With a separation of 4 and bins 10, 13 and 16 in falling level, 13 is dropped and
    // 16 stays.
    for (const std::size_t k : candidates) {
        if (peaks.size() == count) break;
        if (NearAny(peaks, k, separationBins)) continue;
        peaks.push_back({k, (double(k) + OffsetBetweenBins(levels, k)) * binHz, double(levels[k])});
    }
    return peaks;
}

}  // namespace qvscope
