// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The values the controls asked for whose read-back has not come yet. While
// one is pending its control keeps showing it: the read-backs that arrive
// meanwhile were read before it was sent, and showing them would step the
// next key press from the old value. The read-back that holds the change
// (or its refusal) replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "setting_change.h"

namespace qvscope {

class PendingSettings {
public:
    // Whether asking for `value` needs a send: not when it is the value
    // already on its way.
    bool NeedsSending(const SettingChange& change) const;
    // `number` is the worker's for the change; 0 (nothing open to send to)
    // records nothing.
    void Sent(const SettingChange& change, std::uint64_t number);
    // The code `key`'s control shows, given the read-back `code` from
    // settings that hold the changes up to `changesRead`.
    int Shown(const SettingKey& key, int code, std::uint64_t changesRead);
    std::optional<int> PendingValue(const SettingKey& key) const;
    // `readBack` with every pending value in its place: the settings as last
    // asked for, which a change that implies another (the trigger level
    // kept at its voltage) is judged from.
    qv::client::ScopeSettings Asked(qv::client::ScopeSettings readBack) const;
    // For a new instrument, whose numbers start again.
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        SettingKey key;
        int value = 0;
        std::uint64_t number = 0;
    };
    std::vector<Pending> pending_;
};

}  // namespace qvscope
