// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_setting_table.h"

#include <QVHardDll.h>

#include <algorithm>
#include <cmath>

#include "display_units.h"
#include "qv/client/scope_scales.h"

namespace qvscope {
namespace {

using qv::client::kHighestSample;
using qv::client::kHighestTimeIndex;
using qv::client::kHighestVoltsIndex;

using S = ScopeSettings;

// The smallest step in codes sure to move a position or level the
// instrument keeps on its 0..200 scale (255 / 200 codes a step).
constexpr int kInstrumentStepInCodes = 2;

// The conversions of the rows, each one function of the display units.
double VoltsPerDivisionAtProbe(int code, const S& s, int c) {
    // The same code stands for other volts when the probe changes: 0.5 V/div becomes 5 V/div at a
    // factor of 10.
    return qv::client::VoltsPerDivision(code) * qv::client::ProbeFactor(s.scale[c].probeCode);
}
// The unnamed parameters are there so that every conversion has the one signature the rows call.
double SecondsPerDivision(int code, const S&, int) { return qv::client::SecondsPerDivision(code); }
double ProbeFactor(int code, const S&, int) { return qv::client::ProbeFactor(code); }
double Divisions(int code, const S&, int) { return PositionDivisions(code); }
int PositionCode(double divisions, const S&, int) { return PositionForDivisions(divisions); }
double OffsetVolts(int code, const S& s, int c) {
    // Works on a copy of the channel's scale, so the offset of a position not yet set can be shown
    // without touching the settings.
    ChannelScale scale = s.scale[c];
    scale.position = code;
    return PositionOffsetVolts(scale);
}
// A level code means volts only on the scale of the trigger's source, so the volts shown for one
// code follow that source and its scale. LevelCode has to use the same scale for the way back.
double LevelVolts(int code, const S& s, int) { return qv::client::TriggerLevelToVolts(code, TriggerSourceScale(s)); }
int LevelCode(double volts, const S& s, int) { return qv::client::ClampedTriggerLevelForVolts(volts, TriggerSourceScale(s)); }
// The time base in `s` sets how many seconds a code stands for, so this and HorizontalCode must be
// given the same settings to agree.
double SecondsFromTrigger(int code, const S& s, int) { return HorizontalPositionSeconds(code, s.timeIndex); }
int HorizontalCode(double seconds, const S& s, int) { return HorizontalPositionForSeconds(seconds, s.timeIndex); }
double Percent(int code, const S&, int) { return code; }

// Codes 0 .. highest, each shown as its physical value.
std::vector<SettingChoice> IndexChoices(int highest) {
    std::vector<SettingChoice> choices;
    for (int code = 0; code <= highest; ++code) choices.push_back(SettingChoice{code, nullptr});
    return choices;
}

// Rows are filled by position, so the order of the values must match the fields of
// ScopeSettingRow. Rows that end after the reading function have no codeFor, and CodeFor then
// takes the value as a code. The order of the rows is also the order of SettingCodes, and the
// first row is what RowOf falls back to.
std::vector<ScopeSettingRow> BuildTable() {
    using enum SettingGroup;
    using enum SettingControl;
    // Each reading function must return the code its row's choices and limits use, which is not
    // always the stored value: triggerChannel counts from 1 but its codes from 0, so CH2 reads as
    // 1. The trigger fraction gets 0.5 added because the cast to int drops the rest.
    return {
        {ScopeSetting::kChannelOn, "channelOn", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "On"), kChannel, kSwitch,
         {}, 0, 1, "", nullptr, [](const S& s, int c) { return s.on[c] ? 1 : 0; }},
        {ScopeSetting::kVoltsIndex, "voltsDiv", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Volts/div"), kChannel,
         kChoice, IndexChoices(kHighestVoltsIndex), 0, kHighestVoltsIndex, "V", VoltsPerDivisionAtProbe,
         [](const S& s, int c) { return s.scale[c].voltsIndex; }},
        {ScopeSetting::kCoupling, "coupling", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Coupling"), kChannel, kChoice,
         {{QV_COUPLING_AC, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "AC")},
          {QV_COUPLING_DC, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "DC")},
          {QV_COUPLING_GND, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "GND")}},
         QV_COUPLING_AC, QV_COUPLING_GND, "", nullptr, [](const S& s, int c) { return s.coupling[c]; }},
        {ScopeSetting::kProbe, "probe", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Probe"), kChannel, kChoice,
         {{QV_PROBE_X1, "x1"}, {QV_PROBE_X10, "x10"}, {QV_PROBE_X100, "x100"}, {QV_PROBE_X1000, "x1000"}},
         QV_PROBE_X1, QV_PROBE_X1000, "", ProbeFactor,
         [](const S& s, int c) { return s.scale[c].probeCode; }},
        {ScopeSetting::kBandwidthLimit, "bandwidthLimit", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Bandwidth limit"),
         kChannel, kSwitch, {}, 0, 1, "", nullptr, [](const S& s, int c) { return s.bandwidthLimit[c] ? 1 : 0; }},
        {ScopeSetting::kPosition, "position", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Position"), kChannel, kNumber,
         {}, 0, kHighestSample, "div", Divisions, [](const S& s, int c) { return s.scale[c].position; }, PositionCode,
         OffsetVolts, "V", kInstrumentStepInCodes},
        {ScopeSetting::kTimeIndex, "timeDiv", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Time/div"), kHorizontal,
         kChoice, IndexChoices(kHighestTimeIndex), 0, kHighestTimeIndex, "s", SecondsPerDivision,
         [](const S& s, int) { return s.timeIndex; }},
        {ScopeSetting::kHorizontalPosition, "horizontalPosition",
         QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Trigger position"), kHorizontal, kNumber, {}, 0, kHundredthsPerFrame,
         "s", SecondsFromTrigger,
         [](const S& s, int) { return static_cast<int>(s.triggerFraction * kHundredthsPerFrame + 0.5); }, HorizontalCode,
         Percent, "%"},
        {ScopeSetting::kTriggerSource, "triggerSource", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Source"), kTrigger,
         kChoice, {{0, "CH1"}, {1, "CH2"}}, 0, 1, "", nullptr, [](const S& s, int) { return s.triggerChannel - 1; }},
        {ScopeSetting::kTriggerSlope, "triggerSlope", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Slope"), kTrigger,
         kChoice,
         {{QV_SLOPE_RISING, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Rising")},
          {QV_SLOPE_FALLING, QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Falling")}},
         QV_SLOPE_RISING, QV_SLOPE_FALLING, "", nullptr,
         [](const S& s, int) { return s.fallingSlope ? QV_SLOPE_FALLING : QV_SLOPE_RISING; }},
        {ScopeSetting::kTriggerLevel, "triggerLevel", QT_TRANSLATE_NOOP("qvscope::ScopeControls", "Level"), kTrigger,
         kNumber, {}, 0, kHighestSample, "V", LevelVolts, [](const S& s, int) { return s.triggerLevel; }, LevelCode,
         nullptr, "", kInstrumentStepInCodes},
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

double ScopeSettingRow::Physical(int code, const ScopeSettings& settings, int channel) const {
    // A row without a conversion shows its code as it is.
    return physical ? physical(code, settings, channel) : code;
}

int ScopeSettingRow::CodeFor(double value, const ScopeSettings& settings, int channel) const {
    // The limits are applied after the conversion, so the result lies within low..high whatever
    // codeFor returns.
    if (codeFor) return std::clamp(codeFor(value, settings, channel), low, high);
    // A NaN would pass through the clamp and leave lround without a defined result. Both
    // infinities end at low as well.
    if (!std::isfinite(value)) return low;
    // Clamped while still a double, so that a value such as 1e12 becomes high and does not
    // overflow in the conversion to int.
    return static_cast<int>(std::lround(std::clamp(value, static_cast<double>(low), static_cast<double>(high))));
}

// Finds the change of code that raises the physical value, by comparing the code with a neighbour.
// The result is a difference and is not held to low..high, so the caller has to bound the sum.
int ScopeSettingRow::CodeStepUp(int code, const ScopeSettings& settings, int channel) const {
    // At the top of the range the neighbour below is used, so no code beyond high is converted.
    const int next = code < high ? code + 1 : code - 1;
    const bool rises = Physical(next, settings, channel) > Physical(code, settings, channel);
    // A neighbour above that is larger, or one below that is smaller, means value and code grow
    // together, giving +step. At code == high on such a row, next is lower and rises is false, so
    // the two sides are equal and the sign stays right.
    return (next > code) == rises ? step : -step;
}

std::string ScopeSettingRow::KeyFor(int channel) const {
    // Channels count from 0 in the code and from 1 in the key: "position" for channel 1 is
    // "position2".
    return PerChannel() ? key + std::to_string(channel + 1) : key;
}

const std::vector<ScopeSettingRow>& ScopeSettingTable() {
    // Built at the first call and kept to the program's end, so references to its rows, such as
    // RowOf returns, stay valid.
    static const std::vector<ScopeSettingRow> table = BuildTable();
    return table;
}

const ScopeSettingRow& RowOf(ScopeSetting setting) {
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        if (row.setting == setting) return row;
    }
    // A setting without a row gets the first one, so the reference is valid in every case; a new
    // ScopeSetting needs its own row to be found.
    return ScopeSettingTable().front();
}

std::vector<std::pair<std::string, int>> SettingCodes(const ScopeSettings& settings) {
    std::vector<std::pair<std::string, int>> codes;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        // A row that is not per channel is read once, with c = 0, which its reading function
        // ignores; a per-channel row gives two entries side by side.
        for (int c = 0; c < (row.PerChannel() ? 2 : 1); ++c) codes.emplace_back(row.KeyFor(c), row.read(settings, c));
    }
    return codes;
}

void SendSetting(const qv::client::Instrument& instrument, const SettingChange& change) {
    // The value is passed on as given, neither converted nor bounded here, and whatever
    // SetScopeSetting throws reaches the caller.
    qv::client::SetScopeSetting(instrument, change.setting, change.channel, change.value);
}

}  // namespace qvscope
