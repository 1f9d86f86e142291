// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a capture holds: frames of one or two channels in volts on a
// common time axis, with the settings they were taken with.
#pragma once

#include <optional>
#include <vector>

#include "qv/client/measurement_items.h"
#include "qv/client/scope_scales.h"

namespace qv::client {

struct ChannelSetup {
    int number = 1;  // 1 or 2
    ChannelScale scale;
};

struct ChannelFrame {
    std::vector<double> volts;
    std::optional<MeasurementRow> measurements;
};

struct Frame {
    std::vector<ChannelFrame> channels;  // in the order of Capture::channels
};

struct Capture {
    double secondsPerDiv = 0.0;
    double sampleInterval = 0.0;
    int triggerChannel = 1;
    double triggerLevelVolts = 0.0;
    bool fallingSlope = false;
    std::vector<ChannelSetup> channels;
    std::vector<double> time;  // seconds from the trigger, one per sample
    std::vector<Frame> frames;
};

}  // namespace qv::client
