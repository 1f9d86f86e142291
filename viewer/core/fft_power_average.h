// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The power average of the last N spectra of one source: each bin the RMS
// of the mean of its squares, so noise averages to its true level and a
// tone keeps its own. A running sum: each frame adds the new spectrum's
// squares and takes away those of the one that leaves, and once every N
// frames the sum is formed afresh, oldest first, so the rounding of the
// additions and subtractions in between cannot build up.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace qvscope {

class FftPowerAverage {
public:
    // Adds a spectrum and gives the mean over the last `frames` (1 .. any);
    // a spectrum of another size starts the average again.
    std::vector<float> Add(const std::vector<float>& rms, int frames);
    void Restart();
    int Count() const { return static_cast<int>(spectra_.size()); }

private:
    void Drop();
    void Resum();

    // The spectra as given: a float squared in double is exactly the square
    // that was added, so taking it away again needs no doubles kept.
    std::deque<std::vector<float>> spectra_;
    std::vector<double> sum_;   // of the squares of `spectra_`, bin by bin
    std::vector<float> spare_;  // the storage of the spectrum that left, for the next
    std::size_t dropsSinceResum_ = 0;
};

}  // namespace qvscope
