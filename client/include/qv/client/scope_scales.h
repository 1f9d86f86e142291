// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's index scales (volts/div, time/div, probe) and the conversions
// between the library's 0..255 sample scale and volts: 32 sample steps per
// division, a channel's 0 V at sample 255 - position.
#pragma once

#include <QVHardDll.h>

#include <array>
#include <cstdint>
#include <optional>

namespace qv::client {

inline constexpr int kHighestVoltsIndex = QV_VOLTS_INDEX_MAX;  // 20 V/div
inline constexpr int kHighestTimeIndex = QV_TIME_INDEX_MAX;    // 100 s/div
inline constexpr double kStepsPerDivision = 32.0;
inline constexpr int kHighestSample = 255;  // the top of the 0..255 sample scale

// Volts per division of index 0 (10 mV) .. 10 (20 V), 1-2-5 steps.
double VoltsPerDivision(int index);
// Seconds per division of index 0 (5 ns), 1 (10 ns), ... 1-2-5 steps.
double SecondsPerDivision(int index);
// Seconds between two samples of a frame at time/div `index`, as the
// processing library gives the rate (the screen's 100 points per division).
double SampleInterval(int timeIndex);

// The index whose step equals `value` (within rounding), if any.
std::optional<int> VoltsIndexOf(double voltsPerDivision);
std::optional<int> TimeIndexOf(double secondsPerDivision);

// Attenuation of the probe code the instrument reports: QV_PROBE_X1 x1,
// QV_PROBE_X10 x10, QV_PROBE_X100 x100, QV_PROBE_X1000 x1000; any other code
// counts as x1.
double ProbeFactor(int probeCode);
inline constexpr std::array<int, 4> kProbeCodes = {QV_PROBE_X1, QV_PROBE_X10, QV_PROBE_X100, QV_PROBE_X1000};

// What converts one channel's samples: its volts/div index, zero position
// (0..255 sample scale) and probe code.
struct ChannelScale {
    int voltsIndex = 0;
    int position = 0;
    int probeCode = 0;

    // Volts per division at the probe tip.
    double VoltsPerDiv() const;
    double VoltsPerStep() const;
    double ZeroSample() const;  // kHighestSample - position
};

double SampleToVolts(int16_t sample, const ChannelScale& scale);

// The trigger level (0..255: samples compared with 255 - level) that puts the
// trigger at `volts` on the channel; nullopt when it lies off the screen.
std::optional<int> TriggerLevelForVolts(double volts, const ChannelScale& scale);
// The same, but a voltage off the screen gets the level at the edge it lies
// beyond: the nearest the instrument takes, no longer the same voltage.
int ClampedTriggerLevelForVolts(double volts, const ChannelScale& scale);
double TriggerLevelToVolts(int level, const ChannelScale& scale);

}  // namespace qv::client
