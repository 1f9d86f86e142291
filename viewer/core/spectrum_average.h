// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The power average of the last N spectra of one source: each bin the RMS
// of the mean of its squares, so noise averages to its true level and a
// tone keeps its own.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace qvscope {

class SpectrumAverage {
public:
    // Adds a spectrum and gives the mean over the last `frames` (1 .. any);
    // a spectrum of another size starts the average again.
    std::vector<float> Add(const std::vector<float>& rms, int frames);
    void Restart();
    int Count() const { return static_cast<int>(powers_.size()); }

private:
    std::deque<std::vector<double>> powers_;
};

}  // namespace qvscope
