// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_setting_table.h"

#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <cmath>
#include <map>
#include <set>

namespace qvscope {
namespace {

using qv::client::kScopeSettingCount;

// Walks the whole table and checks the rules other code relies on, so a row added wrongly fails
// here under its own key.
TEST(ScopeSettingTable, HoldsEverySettingOnceWithItsControlsCodes) {
    std::set<int> seen;
    std::set<std::string> keys;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        EXPECT_TRUE(seen.insert(static_cast<int>(row.setting)).second) << row.key << " twice";
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_NE(row.read, nullptr) << row.key;
        // Only rows of the channel group may be per channel, and all of them must be.
        EXPECT_EQ(row.PerChannel(), row.group == SettingGroup::kChannel) << row.key;
        for (const SettingChoice& choice : row.choices) {
            // A choice outside the row's low to high range would be offered although the row's own
            // limits exclude it.
            EXPECT_GE(choice.code, row.low) << row.key;
            EXPECT_LE(choice.code, row.high) << row.key;
        }
        if (row.control == SettingControl::kChoice) {
            EXPECT_FALSE(row.choices.empty()) << row.key;
        }
        // Compares addresses: RowOf must hand out the table's own row, not a copy, and the table
        // must stay in place between calls.
        EXPECT_EQ(&RowOf(row.setting), &row);
    }
    // Duplicates were refused above, so an equal count means that no setting lacks a row.
    EXPECT_EQ(static_cast<int>(seen.size()), kScopeSettingCount);
}

// The code and the value it should read as. The probe comes last with a default, so that most
// cases can leave it out.
struct PhysicalCase {
    ScopeSetting setting;
    int code;
    double value;
    int probeCode = QV_PROBE_X1;
};

// CH1 at 1 V/div, 0 V on the centre line, the trigger on it; 1 µs/div.
ScopeSettings OneVoltOneMicro(int probeCode) {
    // The trigger source is CH1, so the level row reads through the same scale and probe as the
    // position row.
    ScopeSettings settings;
    settings.scale[0] = qv::client::ChannelScale{6, 127, probeCode};
    settings.timeIndex = 7;
    settings.triggerChannel = 1;
    return settings;
}

TEST(ScopeSettingTable, CodesReadAsPhysicalValues) {
    // Positions and levels count 32 codes a division, downwards: 95 is (127 - 95) / 32 = 1
    // division up. A x10 probe multiplies volts by ten, so the level there reads 10 V. Horizontal
    // code 25 is a percentage of 10 divisions: (50 - 25) % of them is 2.5 divisions, 2.5 µs at 1
    // µs/div.
    const PhysicalCase cases[] = {
        {ScopeSetting::kVoltsIndex, 0, 0.01},
        {ScopeSetting::kVoltsIndex, 5, 0.5},
        {ScopeSetting::kVoltsIndex, 10, 20.0},
        {ScopeSetting::kVoltsIndex, 5, 5.0, QV_PROBE_X10},
        {ScopeSetting::kVoltsIndex, 0, 0.1, QV_PROBE_X10},
        {ScopeSetting::kVoltsIndex, 10, 200.0, QV_PROBE_X10},
        {ScopeSetting::kTimeIndex, 0, 5e-9},
        {ScopeSetting::kTimeIndex, 7, 1e-6},
        {ScopeSetting::kProbe, QV_PROBE_X10, 10.0},
        {ScopeSetting::kProbe, QV_PROBE_X1000, 1000.0},
        {ScopeSetting::kPosition, 95, 1.0},
        {ScopeSetting::kPosition, 159, -1.0},
        {ScopeSetting::kTriggerLevel, 95, 1.0},
        {ScopeSetting::kTriggerLevel, 95, 10.0, QV_PROBE_X10},
        {ScopeSetting::kHorizontalPosition, 25, 2.5e-6},
    };
    for (const PhysicalCase& c : cases) {
        const ScopeSettingRow& row = RowOf(c.setting);
        const ScopeSettings settings = OneVoltOneMicro(c.probeCode);
        // The tolerance is relative, as the values run from 5 ns to 1000. It would be zero for an
        // expected value of 0, so such a case would need one of its own.
        EXPECT_NEAR(row.Physical(c.code, settings, 0), c.value, 1e-9 * std::fabs(c.value)) << row.key << " " << c.code;
        // Rows shown as numbers must also turn the value back into the same code.
        if (row.control == SettingControl::kNumber) {
            EXPECT_EQ(row.CodeFor(c.value, settings, 0), c.code) << row.key;
        }
    }
}

TEST(ScopeSettingTable, NumbersStepTheirCodeTheWayTheirValueGrows) {
    const ScopeSettings settings = OneVoltOneMicro(QV_PROBE_X1);
    // A larger position or level code is lower on the screen, and one code
    // can come back unchanged from the instrument's coarser scale; a larger
    // horizontal code puts the trigger farther right, the centre earlier.
    const std::pair<ScopeSetting, int> steps[] = {
        {ScopeSetting::kPosition, -2}, {ScopeSetting::kTriggerLevel, -2}, {ScopeSetting::kHorizontalPosition, -1}};
    for (const auto& [setting, step] : steps) {
        const ScopeSettingRow& row = RowOf(setting);
        // Checked at both ends of the range, so the step's sign and size don't depend on where the
        // code stands.
        EXPECT_EQ(row.CodeStepUp(row.low, settings, 0), step) << row.key;
        EXPECT_EQ(row.CodeStepUp(row.high, settings, 0), step) << row.key;
    }
    // The value grows as the code falls, so too large a value stops at the lowest code, not the
    // highest.
    EXPECT_EQ(RowOf(ScopeSetting::kPosition).CodeFor(99.0, settings, 0), 0) << "clamped to the range";
    // Code 95 is one division up, and 1 V/div behind a x10 probe is 10 V a division at the tip.
    EXPECT_NEAR(RowOf(ScopeSetting::kPosition).beside(95, OneVoltOneMicro(QV_PROBE_X10), 0), 10.0, 1e-12)
        << "the offset in volts at the probe tip";
    EXPECT_EQ(RowOf(ScopeSetting::kHorizontalPosition).beside(30, settings, 0), 30.0) << "percent";
}

TEST(ScopeSettingTable, ChoicesAreTheSettersCodes) {
    const ScopeSettingRow& coupling = RowOf(ScopeSetting::kCoupling);
    ASSERT_EQ(coupling.choices.size(), 3u);
    EXPECT_EQ(coupling.choices[0].code, QV_COUPLING_AC);
    EXPECT_EQ(coupling.choices[2].code, QV_COUPLING_GND);
    // Codes run from 0 to the highest index, both included, hence one more choice than that index.
    EXPECT_EQ(RowOf(ScopeSetting::kVoltsIndex).choices.size(), std::size_t{qv::client::kHighestVoltsIndex + 1});
    EXPECT_EQ(RowOf(ScopeSetting::kTimeIndex).choices.size(), std::size_t{qv::client::kHighestTimeIndex + 1});
}

TEST(ScopeSettingTable, EveryReadBackIsListedUnderItsKey) {
    // The two channels get different values wherever both are checked, so a read from the wrong
    // channel shows up.
    ScopeSettings settings;
    settings.on = {true, false};
    settings.scale[1] = qv::client::ChannelScale{7, 100, QV_PROBE_X100};
    settings.coupling = {QV_COUPLING_AC, QV_COUPLING_GND};
    settings.bandwidthLimit = {false, true};
    settings.timeIndex = 12;
    // Saved as a whole percentage: 0.25 becomes code 25.
    settings.triggerFraction = 0.25;
    // Channels count from 1 here, but the source's code counts from 0, so CH2 is listed as 1.
    settings.triggerChannel = 2;
    settings.triggerLevel = 140;
    settings.fallingSlope = true;
    settings.sweep = 1;
    settings.running = false;
    settings.ytFormat = 2;
    std::map<std::string, int> codes;
    // A key listed twice would collapse into one entry here, which the count at the end would then
    // miss.
    for (const auto& [key, code] : SettingCodes(settings)) codes[key] = code;
    const std::map<std::string, int> expected = {
        {"channelOn1", 1}, {"channelOn2", 0}, {"voltsDiv2", 7}, {"position2", 100}, {"probe2", QV_PROBE_X100},
        {"coupling1", QV_COUPLING_AC}, {"coupling2", QV_COUPLING_GND}, {"bandwidthLimit2", 1}, {"timeDiv", 12},
        {"horizontalPosition", 25}, {"triggerSource", 1}, {"triggerLevel", 140}, {"triggerSlope", QV_SLOPE_FALLING},
        {"triggerSweep", 1}, {"runStop", 0}, {"ytFormat", 2},
    };
    // A missing key makes at() throw, which fails the test.
    for (const auto& [key, code] : expected) EXPECT_EQ(codes.at(key), code) << key;
    // Six settings for each of two channels and eight for the whole scope, 20 in all. The list
    // above names only 16 of them, so the count covers the rest.
    EXPECT_EQ(codes.size(), 6u * 2 + 8u);
}

}  // namespace
}  // namespace qvscope
