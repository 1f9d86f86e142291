// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Which measurements of which source are chosen to show under the screen,
// and their keys in the settings and setup files ("CH1:frequency").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv/client/measurement_items.h"

namespace qvscope {

enum class MeasuredSource { kChannel1, kChannel2, kMath, kReference1, kReference2, kReference3, kReference4 };
inline constexpr int kMeasuredSourceCount = 7;
// The reference slots R1-R4, the last sources.
inline constexpr int kReferenceCount = 4;

// "CH1", "CH2", "M", "R1" .. "R4": the source's name on the screen and in files.
std::string_view SourceName(MeasuredSource source);
std::optional<MeasuredSource> SourceNamed(std::string_view name);
// 1 or 2 for a channel; 0 for the others.
int ChannelOf(MeasuredSource source);
// CH1, CH2 or M for a frame's trace on channel 1, 2 or kMathTrace
// (shown_frame.h); nullopt for any other number.
std::optional<MeasuredSource> SourceOfTrace(int channel);
// R1..R4 for slot 0..3 (no other slot is asked for).
MeasuredSource ReferenceSource(int slot);
// 0..3 for R1..R4; nullopt for a channel or the math trace.
std::optional<int> ReferenceSlotOf(MeasuredSource source);

struct ChosenMeasurement {
    MeasuredSource source = MeasuredSource::kChannel1;
    qv::client::MeasurementId item = qv::client::MeasurementId::kPeakToPeak;

    bool operator==(const ChosenMeasurement&) const = default;
};

// "CH1:frequency" (the item's key in csv and json); nullopt for any other text.
std::string KeyOf(const ChosenMeasurement& chosen);
std::optional<ChosenMeasurement> ChosenOfKey(std::string_view key);

// As many as fit one row under the screen of a 1366 x 768 display.
inline constexpr std::size_t kMostChosenMeasurements = 8;

struct StatisticsOptions {
    // In the order they were chosen, each once, at most kMostChosenMeasurements.
    std::vector<ChosenMeasurement> chosen;

    bool operator==(const StatisticsOptions&) const = default;
};

// Chooses `chosen` when it is not, if there is room, and unchooses it when
// it is; whether the options changed.
bool ToggleChosen(StatisticsOptions& options, const ChosenMeasurement& chosen);
// Each key that names a measurement, once, in order, up to the most there is room for.
StatisticsOptions OptionsOfKeys(const std::vector<std::string>& keys);
std::vector<std::string> KeysOf(const StatisticsOptions& options);

}  // namespace qvscope
