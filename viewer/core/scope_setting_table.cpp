// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_setting_table.h"

#include <QVHardDll.h>

#include <cmath>

#include "qv/client/scope_scales.h"

namespace qvscope {
namespace {

using qv::client::kHighestSample;
using qv::client::kHighestTimeIndex;
using qv::client::kHighestVoltsIndex;

constexpr int kHundredths = 100;

// Codes 0 .. highest, each shown as its physical value.
std::vector<SettingChoice> IndexChoices(int highest) {
    std::vector<SettingChoice> choices;
    for (int code = 0; code <= highest; ++code) choices.push_back(SettingChoice{code, nullptr});
    return choices;
}

std::vector<ScopeSettingRow> BuildTable() {
    using enum SettingGroup;
    using enum SettingControl;
    using S = ScopeSettings;
    return {
        {ScopeSetting::kChannelOn, "channelOn", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "On"), kChannel, kSwitch,
         {}, 0, 1, "", nullptr, [](const S& s, int c) { return s.on[c] ? 1 : 0; }},
        {ScopeSetting::kVoltsIndex, "voltsDiv", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Volts/div"), kChannel,
         kChoice, IndexChoices(kHighestVoltsIndex), 0, kHighestVoltsIndex, "V", qv::client::VoltsPerDivision,
         [](const S& s, int c) { return s.scale[c].voltsIndex; }},
        {ScopeSetting::kCoupling, "coupling", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Coupling"), kChannel, kChoice,
         {{QV_COUPLING_AC, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "AC")},
          {QV_COUPLING_DC, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "DC")},
          {QV_COUPLING_GND, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "GND")}},
         QV_COUPLING_AC, QV_COUPLING_GND, "", nullptr, [](const S& s, int c) { return s.coupling[c]; }},
        {ScopeSetting::kProbe, "probe", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Probe"), kChannel, kChoice,
         {{QV_PROBE_X1, "x1"}, {QV_PROBE_X10, "x10"}, {QV_PROBE_X100, "x100"}, {QV_PROBE_X1000, "x1000"}},
         QV_PROBE_X1, QV_PROBE_X1000, "", qv::client::ProbeFactor,
         [](const S& s, int c) { return s.scale[c].probeCode; }},
        {ScopeSetting::kBandwidthLimit, "bandwidthLimit", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Bandwidth limit"),
         kChannel, kSwitch, {}, 0, 1, "", nullptr, [](const S& s, int c) { return s.bandwidthLimit[c] ? 1 : 0; }},
        {ScopeSetting::kPosition, "position", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Position"), kChannel, kNumber,
         {}, 0, kHighestSample, "", nullptr, [](const S& s, int c) { return s.scale[c].position; }},
        {ScopeSetting::kTimeIndex, "timeDiv", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Time/div"), kHorizontal,
         kChoice, IndexChoices(kHighestTimeIndex), 0, kHighestTimeIndex, "s", qv::client::SecondsPerDivision,
         [](const S& s, int) { return s.timeIndex; }},
        {ScopeSetting::kHorizontalPosition, "horizontalPosition",
         QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Trigger position"), kHorizontal, kNumber, {}, 0, kHundredths, "%",
         nullptr, [](const S& s, int) { return static_cast<int>(s.triggerFraction * kHundredths + 0.5); }},
        {ScopeSetting::kTriggerSource, "triggerSource", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Source"), kTrigger,
         kChoice, {{0, "CH1"}, {1, "CH2"}}, 0, 1, "", nullptr, [](const S& s, int) { return s.triggerChannel - 1; }},
        {ScopeSetting::kTriggerSlope, "triggerSlope", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Slope"), kTrigger,
         kChoice,
         {{QV_SLOPE_RISING, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Rising")},
          {QV_SLOPE_FALLING, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Falling")}},
         QV_SLOPE_RISING, QV_SLOPE_FALLING, "", nullptr,
         [](const S& s, int) { return s.fallingSlope ? QV_SLOPE_FALLING : QV_SLOPE_RISING; }},
        {ScopeSetting::kTriggerLevel, "triggerLevel", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Level"), kTrigger,
         kNumber, {}, 0, kHighestSample, "", nullptr, [](const S& s, int) { return s.triggerLevel; }},
        {ScopeSetting::kSweep, "triggerSweep", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Sweep"), kTrigger, kChoice,
         {{QV_SWEEP_AUTO, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Auto")},
          {QV_SWEEP_NORMAL, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Normal")}},
         QV_SWEEP_AUTO, QV_SWEEP_NORMAL, "", nullptr, [](const S& s, int) { return s.sweep; }},
        {ScopeSetting::kRunning, "runStop", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Stop"), kAcquisition, kRunStop,
         {}, 0, 1, "", nullptr, [](const S& s, int) { return s.running ? 1 : 0; }},
        {ScopeSetting::kYtFormat, "ytFormat", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Format"), kAcquisition,
         kChoice,
         {{QV_FORMAT_YT, "YT"}, {QV_FORMAT_XY, "XY"}, {QV_FORMAT_ROLL, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Roll")}},
         QV_FORMAT_YT, QV_FORMAT_ROLL, "", nullptr,
         [](const S& s, int) { return s.ytFormat; }},
    };
}

}  // namespace

bool ScopeSettingRow::PerChannel() const { return qv::client::IsChannelSetting(setting); }

double ScopeSettingRow::Physical(int code) const { return physical ? physical(code) : code; }

std::string ScopeSettingRow::KeyFor(int channel) const {
    return PerChannel() ? key + std::to_string(channel + 1) : key;
}

const std::vector<ScopeSettingRow>& ScopeSettingTable() {
    static const std::vector<ScopeSettingRow> table = BuildTable();
    return table;
}

const ScopeSettingRow& RowOf(ScopeSetting setting) {
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        if (row.setting == setting) return row;
    }
    return ScopeSettingTable().front();
}

std::vector<std::pair<std::string, int>> SettingCodes(const ScopeSettings& settings) {
    std::vector<std::pair<std::string, int>> codes;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        for (int c = 0; c < (row.PerChannel() ? 2 : 1); ++c) codes.emplace_back(row.KeyFor(c), row.read(settings, c));
    }
    return codes;
}

void SendSetting(const qv::client::Instrument& instrument, const SettingChange& change) {
    qv::client::SetScopeSetting(instrument, change.setting, change.channel, change.value);
}

}  // namespace qvscope
