// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Setting up the scope and reading frames from it, through the setting,
// read-back and waveform exports.
#pragma once

#include <QVHardDll.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "qv/client/capture_data.h"
#include "qv/client/instrument.h"
#include "qv/client/scope_settings.h"

namespace qv::client {

enum class Coupling { kAc = QV_COUPLING_AC, kDc = QV_COUPLING_DC, kGround = QV_COUPLING_GND };

// What the user asked to change; everything unset stays as the instrument has it.
struct ScopeRequest {
    std::optional<std::array<bool, 2>> channelsOn;
    std::array<std::optional<int>, 2> voltsIndex;
    std::array<std::optional<Coupling>, 2> coupling;
    std::optional<int> timeIndex;
    std::optional<int> triggerChannel;  // 1 or 2
    std::optional<double> triggerLevelVolts;
    std::optional<bool> fallingSlope;
};

// Sends the changes asked for, each through SetScopeSetting, and returns the
// settings the scope then has. A trigger level the screen cannot show is a
// RequestError (Field::kTriggerLevel, Problem::kOffScreen, bounds in volts).
ScopeSettings ApplyScopeRequest(const Instrument& instrument, const ScopeRequest& request);

// Which items the library measures on `channel` (0 or 1) with each frame: all or none.
void SelectMeasurements(const Instrument& instrument, int channel, bool measure);

// The two channels' samples of one frame, QV_FRAME_LENGTH each for a channel
// that is on and empty for one that is off, and when asked the library's
// measurement table (kMeasurementCount items of channel 1, then of channel 2).
struct SampleFrame {
    std::array<std::vector<std::int16_t>, 2> samples;
    std::array<double, 2 * kMeasurementCount> measurements{};
    double sampleRate = 0.0;  // the instrument's for the frame's settings (dsoGetSampleRate), not the point rate
};

// Reads one frame of the channels `on` into `frame`, its buffers reused;
// false when the instrument sent none. `measure` also reads the table.
bool ReadSampleFrame(const Instrument& instrument, const std::array<bool, 2>& on, bool measure, SampleFrame& frame);

// Reads `count` frames in volts; `onFrame` is told after each one (for
// progress). Both channels off is a RequestError (Problem::kNoneEnabled).
Capture AcquireFrames(const Instrument& instrument, const ScopeSettings& settings, int count, bool measure,
                      const std::function<void(int)>& onFrame);

}  // namespace qv::client
