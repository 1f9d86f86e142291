// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's part of a saved setup: every setting the scope dock can
// change, as its code under the setting table's key ("voltsDiv1", "timeDiv"),
// and the changes that take the instrument from its settings to the saved
// ones. Run/Stop is left out: a setup says how to look at a signal, not
// whether the scope is acquiring when it is loaded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qv/client/scope_settings.h"
#include "setting_change.h"

namespace qvscope {

using SavedCodes = std::vector<std::pair<std::string, int>>;

// The codes a setup saves of `settings`, in the table's order.
SavedCodes SetupCodes(const qv::client::ScopeSettings& settings);

// One change per saved setting that differs from `current`, in the table's
// order (a channel's scale before the trigger level read on it). A key the
// table does not know, or a code the row does not take, is left out.
std::vector<SettingChange> ChangesToSetup(const SavedCodes& saved, const qv::client::ScopeSettings& current);

}  // namespace qvscope
