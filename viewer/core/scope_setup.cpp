// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_setup.h"

#include <algorithm>
#include <optional>

#include "scope_setting_table.h"

namespace qvscope {
namespace {

// Decides both what SetupCodes keeps and what ChangesToSetup sends, so the two agree on what a
// setup holds.
bool Saved(const ScopeSettingRow& row) { return row.control != SettingControl::kRunStop; }

// A choice must match a listed code exactly, so a gap between codes is refused; a number's two
// limits are both taken.
bool Takes(const ScopeSettingRow& row, int code) {
    switch (row.control) {
        case SettingControl::kSwitch:
            return code == 0 || code == 1;
        case SettingControl::kChoice:
            return std::any_of(row.choices.begin(), row.choices.end(),
                               [code](const SettingChoice& choice) { return choice.code == code; });
        case SettingControl::kNumber:
            return code >= row.low && code <= row.high;
        case SettingControl::kRunStop:
            return false;
    }
    return false;
}

// A linear search where the first of two equal keys wins; nullopt keeps a missing key apart from a
// saved code of 0.
std::optional<int> CodeOf(const SavedCodes& saved, const std::string& key) {
    for (const auto& [savedKey, code] : saved) {
        if (savedKey == key) return code;
    }
    return std::nullopt;
}

}  // namespace

SavedCodes SetupCodes(const qv::client::ScopeSettings& settings) {
    SavedCodes codes = SettingCodes(settings);
    std::erase_if(codes, [](const auto& code) {
        return std::any_of(ScopeSettingTable().begin(), ScopeSettingTable().end(), [&code](const ScopeSettingRow& row) {
            // Only channel 0's key is compared, which suffices for a setting of the scope; a row
            // with a key per channel would keep its second one.
            return !Saved(row) && row.KeyFor(0) == code.first;
        });
    });
    return codes;
}

std::vector<SettingChange> ChangesToSetup(const SavedCodes& saved, const qv::client::ScopeSettings& current) {
    std::vector<SettingChange> changes;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        if (!Saved(row)) continue;
        for (int c = 0; c < (row.PerChannel() ? 2 : 1); ++c) {
            const std::optional<int> code = CodeOf(saved, row.KeyFor(c));
            // The empty test comes first because the others read the code. A code out of range is
            // dropped, not clamped: on a row of 0 .. 200, a saved 201 sends nothing.
            if (!code || !Takes(row, *code) || *code == row.read(current, c)) continue;
            changes.push_back(SettingChange{row.setting, c, *code});
        }
    }
    return changes;
}

}  // namespace qvscope
