// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "chosen_measurement.h"

#include <algorithm>
#include <array>

#include "shown_frame.h"

namespace qvscope {
namespace {

// Indexed by the value of MeasuredSource, so the order must follow the enum. The names are also
// the first half of the stored keys: a renamed source no longer matches keys written before.
constexpr std::array<std::string_view, kMeasuredSourceCount> kSourceNames = {"CH1", "CH2", "M",  "R1",
                                                                             "R2",  "R3",  "R4"};
constexpr char kKeySeparator = ':';

}  // namespace

std::string_view SourceName(MeasuredSource source) { return kSourceNames[static_cast<std::size_t>(source)]; }

std::optional<MeasuredSource> SourceNamed(std::string_view name) {
    for (int i = 0; i < kMeasuredSourceCount; ++i) {
        if (kSourceNames[static_cast<std::size_t>(i)] == name) return static_cast<MeasuredSource>(i);
    }
    return std::nullopt;
}

int ChannelOf(MeasuredSource source) {
    if (source == MeasuredSource::kChannel1) return 1;
    if (source == MeasuredSource::kChannel2) return 2;
    return 0;
}

std::optional<MeasuredSource> SourceOfTrace(int channel) {
    if (channel == 1) return MeasuredSource::kChannel1;
    if (channel == 2) return MeasuredSource::kChannel2;
    if (channel == kMathTrace) return MeasuredSource::kMath;
    return std::nullopt;
}

MeasuredSource ReferenceSource(int slot) {
    // Relies on the four references being consecutive in the enum: slot 2 gives kReference3. The
    // slot is not checked here.
    return static_cast<MeasuredSource>(static_cast<int>(MeasuredSource::kReference1) + slot);
}

std::optional<int> ReferenceSlotOf(MeasuredSource source) {
    // Sources ahead of the references give a negative slot: kMath is 2 and kReference1 is 3, so
    // the math trace gives -1 and ends as nullopt.
    const int slot = static_cast<int>(source) - static_cast<int>(MeasuredSource::kReference1);
    return slot >= 0 && slot < kReferenceCount ? std::optional<int>(slot) : std::nullopt;
}

std::string KeyOf(const ChosenMeasurement& chosen) {
    // The item's id serves as an index here, so the item table has to be in the order of the ids.
    // ChosenOfKey searches the same table by key instead.
    const auto& item = qv::client::MeasurementItems()[static_cast<std::size_t>(chosen.item)];
    return std::string(SourceName(chosen.source)) + kKeySeparator + std::string(item.key);
}

std::optional<ChosenMeasurement> ChosenOfKey(std::string_view key) {
    const std::size_t separator = key.find(kKeySeparator);
    if (separator == std::string_view::npos) return std::nullopt;
    const std::optional<MeasuredSource> source = SourceNamed(key.substr(0, separator));
    if (!source) return std::nullopt;
    const std::string_view itemKey = key.substr(separator + 1);
    for (const auto& item : qv::client::MeasurementItems()) {
        if (item.key == itemKey) return ChosenMeasurement{*source, item.id};
    }
    return std::nullopt;
}

bool ToggleChosen(StatisticsOptions& options, const ChosenMeasurement& chosen) {
    auto& list = options.chosen;
    // Looked for before the room is checked, so an item can still be unchosen when the list is
    // full. False comes back only for a new item that finds no room.
    if (const auto at = std::find(list.begin(), list.end(), chosen); at != list.end()) {
        list.erase(at);
        return true;
    }
    if (list.size() >= kMostChosenMeasurements) return false;
    list.push_back(chosen);
    return true;
}

StatisticsOptions OptionsOfKeys(const std::vector<std::string>& keys) {
    StatisticsOptions options;
    for (const std::string& key : keys) {
        const std::optional<ChosenMeasurement> chosen = ChosenOfKey(key);
        const auto& list = options.chosen;
        // The search for a duplicate is needed because ToggleChosen would take the item out again:
        // "CH1:frequency" listed twice would end up not chosen. Keys past the limit are dropped by
        // ToggleChosen, whose result is not needed here.
        if (chosen && std::find(list.begin(), list.end(), *chosen) == list.end()) ToggleChosen(options, *chosen);
    }
    return options;
}

std::vector<std::string> KeysOf(const StatisticsOptions& options) {
    std::vector<std::string> keys;
    for (const ChosenMeasurement& chosen : options.chosen) keys.push_back(KeyOf(chosen));
    return keys;
}

}  // namespace qvscope
