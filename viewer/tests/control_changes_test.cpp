// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A control's changes on their way to the instrument and back: the worker's
// queue sends one value however often a setting was asked for meanwhile,
// the control shows what it asked for until the read-back holding it comes,
// and a change's read-back is its own setting, stored where the control
// reads it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "change_queue.h"
#include "pending_settings.h"
#include "scope_setting_table.h"

namespace qvscope {
namespace {

constexpr SettingKey kVolts1{ScopeSetting::kVoltsIndex, 0};

// A control stepping one code up at each key press from what it shows, while
// the read-backs that arrive are the ones from before its first change.
struct SteppingControl {
    PendingSettings pending;
    ChangeQueue queue;
    int readBack = 6;
    int shown = 6;

    void Press() {
        const SettingChange change{kVolts1.setting, kVolts1.channel, shown + 1};
        shown = change.value;
        if (pending.NeedsSending(change)) pending.Sent(change, queue.Add(change));
        shown = pending.Shown(kVolts1, readBack, 0);  // a frame read before the change went out
    }
};

TEST(ChangeQueue, QuickStepsOfOneSettingBecomeOneSendOfTheLast) {
    SteppingControl control;
    for (int press = 0; press < 5; ++press) control.Press();
    EXPECT_EQ(control.shown, 11);
    const std::vector<ChangeQueue::Entry> entries = control.queue.Take();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].change);
    EXPECT_EQ(entries[0].change->value, 11);
    EXPECT_EQ(entries[0].number, control.queue.lastNumber());
    EXPECT_TRUE(control.queue.empty());
}

TEST(ChangeQueue, KeepsOtherSettingsAndDoesNotMergeAcrossACommand) {
    ChangeQueue queue;
    queue.Add(SettingChange{ScopeSetting::kVoltsIndex, 0, 3});
    queue.Add(SettingChange{ScopeSetting::kVoltsIndex, 1, 4});  // the other channel's
    queue.Add(SettingChange{ScopeSetting::kTimeIndex, 0, 9});
    queue.Add(ChangeQueue::Command([](const qv::client::Instrument&) {}));
    const std::uint64_t last = queue.Add(SettingChange{ScopeSetting::kTimeIndex, 0, 10});
    queue.Add(SettingChange{ScopeSetting::kVoltsIndex, 0, 5});
    const std::vector<ChangeQueue::Entry> entries = queue.Take();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].change->value, 3);
    EXPECT_EQ(entries[1].change->value, 4);
    EXPECT_EQ(entries[2].change->value, 9);
    EXPECT_FALSE(entries[3].change);
    EXPECT_EQ(entries[4].change->value, 10);
    EXPECT_EQ(entries[4].number, last);
    EXPECT_EQ(entries[5].change->value, 5);
}

TEST(PendingSettings, ValueAskedForIsShownUntilTheReadBackHoldingItThenTheReadBack) {
    PendingSettings pending;
    const SettingChange change{kVolts1.setting, kVolts1.channel, 8};
    ASSERT_TRUE(pending.NeedsSending(change));
    pending.Sent(change, 4);
    EXPECT_FALSE(pending.NeedsSending(change)) << "the same value is on its way";
    EXPECT_TRUE(pending.NeedsSending(SettingChange{kVolts1.setting, kVolts1.channel, 9}));
    EXPECT_EQ(pending.Shown(kVolts1, 6, 3), 8) << "read before the change";
    EXPECT_EQ(pending.Shown(SettingKey{ScopeSetting::kVoltsIndex, 1}, 2, 3), 2) << "the other channel's";
    EXPECT_EQ(pending.Shown(kVolts1, 8, 4), 8);
    EXPECT_FALSE(pending.PendingValue(kVolts1));
    EXPECT_EQ(pending.Shown(kVolts1, 7, 4), 7) << "later read-backs are shown as they are";
}

TEST(PendingSettings, RefusedValueGivesWayToWhatTheInstrumentKept) {
    PendingSettings pending;
    pending.Sent(SettingChange{kVolts1.setting, kVolts1.channel, 8}, 1);
    pending.Sent(SettingChange{kVolts1.setting, kVolts1.channel, 9}, 2);
    EXPECT_EQ(pending.Shown(kVolts1, 8, 1), 9) << "the last asked for is still to come";
    EXPECT_EQ(pending.Shown(kVolts1, 6, 2), 6);
    EXPECT_FALSE(pending.PendingValue(kVolts1));
}

TEST(PendingSettings, NothingIsPendingWithoutAnInstrumentOrAfterANewOne) {
    PendingSettings pending;
    pending.Sent(SettingChange{kVolts1.setting, kVolts1.channel, 8}, 0);
    EXPECT_FALSE(pending.PendingValue(kVolts1));
    pending.Sent(SettingChange{kVolts1.setting, kVolts1.channel, 8}, 5);
    pending.Clear();
    EXPECT_EQ(pending.Shown(kVolts1, 6, 0), 6);
}

// A change reads back its own setting only: the query stores the code where
// the control reads it and leaves every other setting as it was.
TEST(ChangeReadBack, StoresTheCodeWhereItsControlReadsItAndNothingElse) {
    const ScopeSettings before;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        for (int channel = 0; channel < (row.PerChannel() ? 2 : 1); ++channel) {
            const int code = row.read(before, channel) == row.high ? row.low : row.high;
            ScopeSettings after = before;
            qv::client::StoreScopeSetting(after, row.setting, channel, code);
            EXPECT_EQ(row.read(after, channel), code) << row.KeyFor(channel);
            const auto codes = SettingCodes(after);
            const auto codesBefore = SettingCodes(before);
            std::map<std::string, int> others(codes.begin(), codes.end());
            std::map<std::string, int> othersBefore(codesBefore.begin(), codesBefore.end());
            others.erase(row.KeyFor(channel));
            othersBefore.erase(row.KeyFor(channel));
            EXPECT_EQ(others, othersBefore) << row.KeyFor(channel);
        }
    }
}

}  // namespace
}  // namespace qvscope
