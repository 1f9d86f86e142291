// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "setting_stepper.h"

#include <algorithm>

#include "scope_setting_table.h"

namespace qvscope {

// The settings and their change number belong together: Current passes both to pending_ to tell a
// change still awaited from one already read back.
void SettingStepper::ShowSettings(const qv::client::ScopeSettings& settings, std::uint64_t changesRead) {
    settings_ = settings;
    changesRead_ = changesRead;
}

std::optional<int> SettingStepper::Current(const SettingKey& key) {
    if (!settings_) return std::nullopt;
    return pending_.Shown(key, RowOf(key.setting).read(*settings_, key.channel), changesRead_);
}

// Records nothing itself: until the change is passed to Sent, the next step starts from the same
// value. On a row of 0 .. 200, 5 steps from 198 ask for 200. The row needs a range, as one left at
// 0 .. 0 only steps to 0.
std::optional<SettingChange> SettingStepper::Step(const SettingKey& key, int steps) {
    const std::optional<int> current = Current(key);
    if (!current) return std::nullopt;
    const ScopeSettingRow& row = RowOf(key.setting);
    const int wanted = std::clamp(*current + steps, row.low, row.high);
    if (wanted == *current) return std::nullopt;
    return SettingChange{key.setting, key.channel, wanted};
}

std::optional<SettingChange> SettingStepper::Toggle(const SettingKey& key) {
    const std::optional<int> current = Current(key);
    if (!current) return std::nullopt;
    // Any code but 0 counts as on.
    return SettingChange{key.setting, key.channel, *current != 0 ? 0 : 1};
}

void SettingStepper::Sent(const SettingChange& change, std::uint64_t number) { pending_.Sent(change, number); }

// With settings_ empty, Step, Toggle and Asked give nothing until ShowSettings is called again,
// which also replaces changesRead_.
void SettingStepper::Clear() {
    pending_.Clear();
    settings_.reset();
}

std::optional<qv::client::ScopeSettings> SettingStepper::Asked() const {
    if (!settings_) return std::nullopt;
    return pending_.Asked(*settings_);
}

}  // namespace qvscope
