// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "pending_settings.h"

#include <algorithm>

namespace qvscope {

// Keeps at most one entry per setting key: the value last sent and the number of that change. Sent
// adds an entry or overwrites it, Shown drops it once the settings read hold the change, and the
// other methods here only read the list.
bool PendingSettings::NeedsSending(const SettingChange& change) const {
    const std::optional<int> pending = PendingValue(change.Key());
    return !pending || *pending != change.value;
}

void PendingSettings::Sent(const SettingChange& change, std::uint64_t number) {
    if (number == 0) return;
    for (Pending& pending : pending_) {
        if (pending.key != change.Key()) continue;
        pending.value = change.value;
        pending.number = number;
        return;
    }
    pending_.push_back(Pending{change.Key(), change.value, number});
}

int PendingSettings::Shown(const SettingKey& key, int code, std::uint64_t changesRead) {
    const auto found = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.key == key; });
    if (found == pending_.end()) return code;
    // A value sent as change 7 is shown while the read-back holds changes up to 6; from 7 on the
    // read-back's code is shown, even if it differs.
    if (changesRead < found->number) return found->value;
    pending_.erase(found);
    return code;
}

std::optional<int> PendingSettings::PendingValue(const SettingKey& key) const {
    for (const Pending& pending : pending_) {
        if (pending.key == key) return pending.value;
    }
    return std::nullopt;
}

qv::client::ScopeSettings PendingSettings::Asked(qv::client::ScopeSettings readBack) const {
    for (const Pending& pending : pending_) {
        qv::client::StoreScopeSetting(readBack, pending.key.setting, pending.key.channel, pending.value);
    }
    return readBack;
}

}  // namespace qvscope
