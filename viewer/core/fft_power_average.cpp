// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_power_average.h"

#include <algorithm>
#include <cmath>

namespace qvscope {
namespace {

double Square(float rms) { return double(rms) * double(rms); }

}  // namespace

std::vector<float> FftPowerAverage::Add(const std::vector<float>& rms, int frames) {
    if (!spectra_.empty() && spectra_.front().size() != rms.size()) Restart();
    if (spectra_.empty()) sum_.assign(rms.size(), 0.0);
    const auto kept = static_cast<std::size_t>(std::max(frames, 1));
    while (spectra_.size() >= kept) Drop();
    spare_.assign(rms.begin(), rms.end());
    spectra_.push_back(std::move(spare_));
    spare_.clear();
    for (std::size_t k = 0; k < rms.size(); ++k) sum_[k] += Square(rms[k]);
    // Each addition and subtraction rounds by at most half a unit in the
    // last place of the sum; formed afresh once the whole window has turned
    // over, the sum never carries more than 2N such roundings.
    if (dropsSinceResum_ >= kept) Resum();
    std::vector<float> mean(rms.size());
    const double count = double(spectra_.size());
    // A bin that held a large level and then none can round to just below 0.
    for (std::size_t k = 0; k < sum_.size(); ++k) {
        mean[k] = static_cast<float>(std::sqrt(std::max(sum_[k], 0.0) / count));
    }
    return mean;
}

void FftPowerAverage::Drop() {
    const std::vector<float>& leaving = spectra_.front();
    for (std::size_t k = 0; k < sum_.size(); ++k) sum_[k] -= Square(leaving[k]);
    spare_ = std::move(spectra_.front());
    spectra_.pop_front();
    ++dropsSinceResum_;
}

void FftPowerAverage::Resum() {
    std::fill(sum_.begin(), sum_.end(), 0.0);
    for (const std::vector<float>& spectrum : spectra_) {
        for (std::size_t k = 0; k < sum_.size(); ++k) sum_[k] += Square(spectrum[k]);
    }
    dropsSinceResum_ = 0;
}

void FftPowerAverage::Restart() {
    spectra_.clear();
    sum_.clear();
    dropsSinceResum_ = 0;
}

}  // namespace qvscope
