// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's part of a setup: what is saved, and the changes a saved setup
// asks of an instrument whose settings differ.
#include <gtest/gtest.h>

#include <algorithm>

#include "scope_settings_fixture.h"
#include "scope_setup.h"

namespace qvscope {
namespace {

// Saved codes are a sequence of key and code pairs, not a map, so a key is found by searching.
bool HasKey(const SavedCodes& codes, const std::string& key) {
    return std::any_of(codes.begin(), codes.end(), [&key](const auto& code) { return code.first == key; });
}

TEST(ScopeSetup, SavesEverySettingButRunStop) {
    const SavedCodes codes = SetupCodes(TestScopeSettings(16, true));
    for (const char* key : {"channelOn1", "channelOn2", "voltsDiv1", "voltsDiv2", "coupling1", "probe2", "position1",
                            "timeDiv", "triggerSource", "triggerLevel", "triggerSweep", "ytFormat"}) {
        EXPECT_TRUE(HasKey(codes, key)) << key;
    }
    // Run or stop is left out, so loading a setup neither starts nor stops the instrument.
    EXPECT_FALSE(HasKey(codes, "runStop"));
}

TEST(ScopeSetup, AsksOnlyWhatDiffersInTheTablesOrder) {
    // Starts equal to the current settings, so only the edits below can ask for a change.
    qv::client::ScopeSettings saved = TestScopeSettings(16, true);
    saved.timeIndex = 20;
    saved.scale[1].voltsIndex = 7;
    saved.running = false;  // not part of a setup
    const std::vector<SettingChange> changes = ChangesToSetup(SetupCodes(saved), TestScopeSettings(16, true));
    ASSERT_EQ(changes.size(), 2u);
    // Volts/div comes first although the time base was edited first: the table's order decides,
    // not the order of the edits.
    EXPECT_EQ(changes[0].setting, ScopeSetting::kVoltsIndex);
    // Counted from 0, so 1 is CH2.
    EXPECT_EQ(changes[0].channel, 1);
    EXPECT_EQ(changes[0].value, 7);
    EXPECT_EQ(changes[1].setting, ScopeSetting::kTimeIndex);
    EXPECT_EQ(changes[1].value, 20);
}

TEST(ScopeSetup, LeavesOutKeysAndCodesTheTableDoesNotTake) {
    const qv::client::ScopeSettings current = TestScopeSettings(16, true);
    // Refused in turn: a time base out of range, a coupling that isn't a choice, a switch code
    // other than 0 or 1, an unknown key and, at the end, run/stop. Position 100 is valid and
    // differs from the current 128, so it alone remains: a bad entry is skipped without losing the
    // rest.
    const SavedCodes saved = {{"timeDiv", 9999}, {"coupling1", 77}, {"channelOn2", 2}, {"frobnicate", 1},
                              {"position1", 100}, {"runStop", 0}};
    const std::vector<SettingChange> changes = ChangesToSetup(saved, current);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].setting, ScopeSetting::kPosition);
    EXPECT_EQ(changes[0].value, 100);
}

}  // namespace
}  // namespace qvscope
