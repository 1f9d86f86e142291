// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The work waiting for the instrument, in the order asked for: setting
// changes and other commands. A change is sent once however often it was
// asked for while it waited: a later change of the same setting replaces the
// value of the one waiting (unless a command stands between them, which may
// depend on it). Every change gets a number, so that the window knows when
// the settings it is shown hold the read-back of what it asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "qv/client/instrument.h"
#include "setting_change.h"

namespace qvscope {

class ChangeQueue {
public:
    using Command = std::function<void(const qv::client::Instrument&)>;
    struct Entry {
        std::optional<SettingChange> change;  // else the command
        Command command;
        std::uint64_t number = 0;  // of the last change merged into this one
    };

    // The change's number: one more than the last one's.
    std::uint64_t Add(const SettingChange& change);
    void Add(Command command);
    // Everything waiting, in order; the queue is empty afterwards.
    std::vector<Entry> Take();
    bool empty() const { return entries_.empty(); }
    std::uint64_t lastNumber() const { return lastNumber_; }

private:
    std::vector<Entry> entries_;
    std::uint64_t lastNumber_ = 0;
};

}  // namespace qvscope
