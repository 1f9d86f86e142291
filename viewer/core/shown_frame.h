// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One frame as the window shows it: the traces in volts on their time axes,
// the settings they were taken with and everything computed from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "instrument_settings.h"
#include "measurement_items.h"
#include "multimeter.h"
#include "pass_fail_test.h"
#include "fft_analysis.h"

namespace qvscope {

inline constexpr int kMathTrace = 3;

struct ShownTrace {
    int channel = 1;  // 1, 2, or kMathTrace
    std::vector<float> volts;
    double firstTime = 0.0;  // seconds from the trigger
    double interval = 0.0;
    qvctl::ChannelScale scale;  // the math trace uses channel 1's
};

struct ShownFrame {
    std::uint64_t number = 0;
    InstrumentSettings settings;
    double sampleRate = 0.0;       // of the record as read
    double interpolationFactor = 1.0;
    std::vector<ShownTrace> traces;  // the channels that are on, then math
    std::array<std::optional<qvctl::MeasurementRow>, 2> measurements;
    std::optional<FftTrace> fft;
    std::optional<PassFailCounts> passFail;
    std::optional<qvctl::DmmReading> multimeter;

    const ShownTrace* Trace(int channel) const;
};

}  // namespace qvscope
