// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "change_queue.h"

#include <utility>

namespace qvscope {

std::uint64_t ChangeQueue::Add(const SettingChange& change) {
    const std::uint64_t number = ++lastNumber_;
    // The search runs from the newest entry back and stops at the first command, so a change never
    // merges across one. With A=1, a command and A=2 waiting, adding A=3 turns the 2 into 3 and
    // leaves the 1 ahead of the command.
    for (auto entry = entries_.rbegin(); entry != entries_.rend() && entry->change; ++entry) {
        if (entry->change->Key() != change.Key()) continue;
        entry->change->value = change.value;
        entry->number = number;
        return number;
    }
    entries_.push_back(Entry{change, {}, number});
    return number;
}

void ChangeQueue::Add(Command command) { entries_.push_back(Entry{std::nullopt, std::move(command), 0}); }

std::vector<ChangeQueue::Entry> ChangeQueue::Take() { return std::exchange(entries_, {}); }

}  // namespace qvscope
