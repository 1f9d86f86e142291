// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view: the processing library cuts the transform's 600 source
// samples out of a channel's record, FFTW transforms them (Hann window), and
// each bin's magnitude is given in dBV (RMS of the sine it stands for).
#pragma once

#include <memory>
#include <vector>

#include "qv/client/scope_scales.h"

namespace qvscope {

struct FftTrace {
    int channel = 1;
    double binHz = 0.0;       // bin k is at k * binHz
    std::vector<float> dbv;   // bins 0 .. N/2
};

class FftAnalyser {
public:
    static constexpr int kPoints = 600;

    FftAnalyser();
    ~FftAnalyser();
    FftAnalyser(const FftAnalyser&) = delete;
    FftAnalyser& operator=(const FftAnalyser&) = delete;

    // `codes`: the record's sample codes (at least kPoints); empty result
    // when the record is too short or the rate is not positive.
    FftTrace Analyse(const std::vector<std::uint16_t>& codes, const qv::client::ChannelScale& scale,
                     double sampleRate, int channel);

private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

// The floor of the view: a bin of no energy reads this rather than -inf.
inline constexpr float kFftFloorDbv = -160.0f;

}  // namespace qvscope
