// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One frame as the window shows it: the traces in volts on their time axes,
// the settings they were taken with and everything computed from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "qv/client/measurement_items.h"
#include "qv/client/multimeter.h"
#include "qv/client/scope_settings.h"
#include "pass_fail_test.h"
#include "fft_analysis.h"

namespace qvscope {

inline constexpr int kMathTrace = 3;

struct ShownTrace {
    int channel = 1;  // 1, 2, or kMathTrace
    std::vector<float> volts;
    double firstTime = 0.0;  // seconds from the trigger
    double interval = 0.0;
    qv::client::ChannelScale scale;  // the math trace uses channel 1's
};

struct ShownFrame {
    std::uint64_t number = 0;
    qv::client::ScopeSettings settings;
    // The last setting change (by the worker's number) whose read-back the settings hold.
    std::uint64_t changesRead = 0;
    double sampleRate = 0.0;       // of the record as read
    double interpolationFactor = 1.0;
    std::vector<ShownTrace> traces;  // the channels that are on, then math
    std::array<std::optional<qv::client::MeasurementRow>, 2> measurements;
    std::optional<FftTrace> fft;
    std::optional<PassFailCounts> passFail;
    std::optional<qv::client::DmmReading> multimeter;

    const ShownTrace* Trace(int channel) const;
};

}  // namespace qvscope
