// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "spectrum_average.h"

#include <algorithm>
#include <cmath>

namespace qvscope {

std::vector<float> SpectrumAverage::Add(const std::vector<float>& rms, int frames) {
    if (!powers_.empty() && powers_.front().size() != rms.size()) Restart();
    std::vector<double> power(rms.size());
    for (std::size_t k = 0; k < rms.size(); ++k) power[k] = double(rms[k]) * double(rms[k]);
    powers_.push_back(std::move(power));
    while (powers_.size() > static_cast<std::size_t>(std::max(frames, 1))) powers_.pop_front();
    // Summed afresh each frame, oldest first: the mean of the same spectra
    // is the same whatever came before them.
    std::vector<double> sum(rms.size(), 0.0);
    for (const std::vector<double>& spectrum : powers_) {
        for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += spectrum[k];
    }
    std::vector<float> mean(rms.size());
    const double count = double(powers_.size());
    for (std::size_t k = 0; k < sum.size(); ++k) mean[k] = static_cast<float>(std::sqrt(sum[k] / count));
    return mean;
}

void SpectrumAverage::Restart() { powers_.clear(); }

}  // namespace qvscope
