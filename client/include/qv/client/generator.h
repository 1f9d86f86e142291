// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The signal generator: its wave names and the settings a front end sends in
// the instrument's units (frequency in Hz, amplitude and offset in mV, duties in
// percent).
#pragma once

#include <QVHardDll.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "qv/client/instrument.h"
#include "qv/client/waveform_csv.h"

namespace qv::client {

// The instrument's wave type numbers by name.
std::optional<int> WaveTypeOf(std::string_view name);
std::string WaveTypeName(int type);
std::string WaveTypeNames();

// The wave type numbers ddsSDKWaveType takes.
inline constexpr int kSineWave = QV_WAVE_SINE;
inline constexpr int kSquareWave = QV_WAVE_SQUARE;
inline constexpr int kRampWave = QV_WAVE_RAMP;
inline constexpr int kTrapezoidWave = QV_WAVE_TRAPEZOID;
inline constexpr int kArbitraryWave = QV_WAVE_ARBITRARY;
inline constexpr int kWaveTypeCount = 5;

struct GeneratorRequest {
    std::optional<int> waveType;
    std::optional<double> frequencyHz;
    std::optional<double> amplitudeVpp;
    std::optional<double> offsetVolts;
    std::optional<double> dutyPercent;
    std::optional<bool> outputOn;

    bool Empty() const;
};

struct GeneratorState {
    int waveType = 0;
    unsigned frequencyHz = 0;
    int amplitudeMilliVpp = 0;
    int offsetMilliVolts = 0;  // magnitude: the query carries no sign
    int squareDutyPercent = 0;
    int rampDutyPercent = 0;
    bool outputOn = false;
};

// Throws RequestError (the field, its bounds) for a value the instrument
// cannot take, before sending.
void CheckGeneratorRequest(const GeneratorRequest& request);
void ApplyGeneratorRequest(const Instrument& instrument, const GeneratorRequest& request);
GeneratorState ReadGenerator(const Instrument& instrument);
void WriteGeneratorState(const GeneratorState& state, std::ostream& out);

// The instrument plays the negative of the values it is given: the negated
// wave is sent so that the output follows the file.
void DownloadArbitraryWave(const Instrument& instrument, int number, const ArbitraryWave& wave);

}  // namespace qv::client
