// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Settings stepped by the wheel and the keyboard rather than by a control:
// each step starts from the value last asked for until the read-back that
// holds it has come, so that steps quicker than the read-backs add up
// instead of each starting again from the old value.
#pragma once

#include <cstdint>
#include <optional>

#include "pending_settings.h"
#include "qv/client/scope_settings.h"
#include "setting_change.h"

namespace qvscope {

class SettingStepper {
public:
    // The read-back steps start from: settings that hold the changes up to `changesRead`.
    void ShowSettings(const qv::client::ScopeSettings& settings, std::uint64_t changesRead);
    // The change `steps` codes away from what `key` holds, kept within its
    // row's range; none before any settings were read, or when the setting
    // already is at that end.
    std::optional<SettingChange> Step(const SettingKey& key, int steps);
    // The change to the other state of an on/off setting (a channel, run/stop).
    std::optional<SettingChange> Toggle(const SettingKey& key);
    // A change went out as the worker's `number` (0: it went nowhere).
    void Sent(const SettingChange& change, std::uint64_t number);
    // A new instrument: nothing asked of the last one is still to come.
    void Clear();
    // The read-back with what is still to come laid over it; none before any
    // settings were read.
    std::optional<qv::client::ScopeSettings> Asked() const;

private:
    std::optional<int> Current(const SettingKey& key);

    std::optional<qv::client::ScopeSettings> settings_;
    std::uint64_t changesRead_ = 0;
    PendingSettings pending_;
};

}  // namespace qvscope
