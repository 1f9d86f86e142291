// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/scope_settings.h"

#include <cstdint>
#include <cstdlib>

namespace qv::client {
namespace {

// Applies to the vertical position and the trigger level: a stored code up to two away from the
// requested one still counts as kept. Asking for 100 and getting 98 passes, while 97 is reported.
constexpr int kCoarseScaleSlack = 2;
constexpr int kHorizontalSlack = 1;

// One exchange with the instrument: the set (write = QV_SET) or query form.
using ExchangeFunction = int (*)(std::uint16_t slot, std::uint16_t channel, std::int16_t value, std::uint16_t write);

// Ties a setting to the library call behind it. The name is used in failure reports, and the
// function adapts the common argument order (slot, channel, value, write) to the order the call
// takes, leaving the channel out where the call has none.
struct SettingExport {
    ScopeSetting setting;
    const char* name;
    bool perChannel;
    int keptWithin;
    ExchangeFunction exchange;
};

// Every setting, in the order of ScopeSetting: a new setting is one row.
constexpr SettingExport kExports[kScopeSettingCount] = {
    {ScopeSetting::kChannelOn, "dsoQVSetCHOnOff", true, 0,
     [](std::uint16_t s, std::uint16_t c, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetCHOnOff(s, v, c, w); }},
    {ScopeSetting::kVoltsIndex, "dsoQVSetCHVolt", true, 0,
     [](std::uint16_t s, std::uint16_t c, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetCHVolt(s, v, c, w); }},
    {ScopeSetting::kCoupling, "dsoQVSetCHCouple", true, 0,
     [](std::uint16_t s, std::uint16_t c, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetCHCouple(s, v, c, w); }},
    {ScopeSetting::kProbe, "dsoQVSetCHProbe", true, 0,
     [](std::uint16_t s, std::uint16_t c, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetCHProbe(s, v, c, w); }},
    {ScopeSetting::kBandwidthLimit, "dsoQVSetCHBWLimit", true, 0,
     [](std::uint16_t s, std::uint16_t c, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetCHBWLimit(s, v, c, w); }},
    {ScopeSetting::kPosition, "dsoQVSetCHPos", true, kCoarseScaleSlack,
     [](std::uint16_t s, std::uint16_t c, std::int16_t v, std::uint16_t w) -> int {
         // Narrowing to 16 bits before widening to int restores the sign of a negative position: a
         // result whose low 16 bits are 0xFFFF comes out as -1.
         return static_cast<std::int16_t>(dsoQVSetCHPos(s, v, c, w));
     }},
    {ScopeSetting::kTimeIndex, "dsoQVSetTimeDiv", false, 0,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetTimeDiv(s, v, w); }},
    {ScopeSetting::kHorizontalPosition, "dsoQVSetTriggerHPos", false, kHorizontalSlack,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetTriggerHPos(s, v, w); }},
    {ScopeSetting::kTriggerSource, "dsoQVSetTriggerSource", false, 0,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetTriggerSource(s, v, w); }},
    {ScopeSetting::kTriggerSlope, "dsoQVSetTriggerSlope", false, 0,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetTriggerSlope(s, v, w); }},
    {ScopeSetting::kTriggerLevel, "dsoQVSetTriggerVPos", false, kCoarseScaleSlack,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetTriggerVPos(s, v, w); }},
    {ScopeSetting::kSweep, "dsoQVSetTriggerSweep", false, 0,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetTriggerSweep(s, v, w); }},
    {ScopeSetting::kRunning, "dsoQVSetRunStop", false, 0,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetRunStop(s, v, w); }},
    {ScopeSetting::kYtFormat, "dsoQVSetYTFormat", false, 0,
     [](std::uint16_t s, std::uint16_t, std::int16_t v, std::uint16_t w) -> int { return dsoQVSetYTFormat(s, v, w); }},
};

// Runs at compile time. A row inserted, removed or moved out of enum order stops the build instead
// of sending a value to the wrong library call.
constexpr bool InSettingOrder() {
    for (int i = 0; i < kScopeSettingCount; ++i) {
        if (static_cast<int>(kExports[i].setting) != i) return false;
    }
    return true;
}
static_assert(InSettingOrder(), "the rows follow ScopeSetting, which indexes them");

// The enum value is the array index and is not range-checked, so the setting has to be one of the
// enumerators that has a row.
const SettingExport& ExportRow(ScopeSetting setting) { return kExports[static_cast<int>(setting)]; }

// Both set and query go through here. Channel and value are narrowed to 16 bits on the way, so a
// value has to fit -32768 to 32767 to arrive unchanged.
int Exchange(const Instrument& instrument, ScopeSetting setting, int channel, int value, std::uint16_t write) {
    return ExportRow(setting).exchange(instrument.slot(), static_cast<std::uint16_t>(channel),
                                       static_cast<std::int16_t>(value), write);
}

}  // namespace

bool IsChannelSetting(ScopeSetting setting) { return ExportRow(setting).perChannel; }

const char* ExportOf(ScopeSetting setting) { return ExportRow(setting).name; }

int KeptWithin(ScopeSetting setting) { return ExportRow(setting).keptWithin; }

// Writes the value, then compares it with the code the library returns as stored. Settings with a
// slack of 0 must come back exactly. The return value is the stored code, which can differ from
// the request within the slack, so callers that track the state should keep the result and not
// their own argument.
int SetScopeSetting(const Instrument& instrument, ScopeSetting setting, int channel, int value) {
    const int stored = Exchange(instrument, setting, channel, value, QV_SET);
    const int slack = KeptWithin(setting);
    const bool indistinguishable = stored == 0 && std::abs(value) <= slack;
    if (std::abs(stored - value) > slack && !indistinguishable) {
        instrument.FailToKeep(ExportOf(setting), value, stored);
    }
    return stored;
}

// The 0 only fills the value argument of the query form. The answer is returned as it came,
// without any check for an error code.
int QueryScopeSetting(const Instrument& instrument, ScopeSetting setting, int channel) {
    return Exchange(instrument, setting, channel, 0, QV_QUERY);
}

// Translates a raw code into the field that holds it. The channel index c is zero-based and is
// used only by the per-channel settings. There is no default case, so a new enumerator needs its
// own case here or its code is dropped.
void StoreScopeSetting(ScopeSettings& s, ScopeSetting setting, int c, int code) {
    switch (setting) {
        case ScopeSetting::kChannelOn: s.on[c] = code != 0; break;
        case ScopeSetting::kVoltsIndex: s.scale[c].voltsIndex = code; break;
        case ScopeSetting::kCoupling: s.coupling[c] = code; break;
        case ScopeSetting::kProbe: s.scale[c].probeCode = code; break;
        case ScopeSetting::kBandwidthLimit: s.bandwidthLimit[c] = code != 0; break;
        case ScopeSetting::kPosition: s.scale[c].position = code; break;
        case ScopeSetting::kTimeIndex: s.timeIndex = code; break;
        // The cast keeps the fraction: a code of half kHundredthsPerFrame gives 0.5, where
        // whole-number division would give 0.
        case ScopeSetting::kHorizontalPosition: s.triggerFraction = code / static_cast<double>(kHundredthsPerFrame); break;
        // Code 1 is channel 2, and every other code falls back to channel 1. The field counts
        // channels from 1, unlike the index c.
        case ScopeSetting::kTriggerSource: s.triggerChannel = code == 1 ? 2 : 1; break;
        case ScopeSetting::kTriggerSlope: s.fallingSlope = code == QV_SLOPE_FALLING; break;
        case ScopeSetting::kTriggerLevel: s.triggerLevel = code; break;
        case ScopeSetting::kSweep: s.sweep = code; break;
        case ScopeSetting::kRunning: s.running = code != 0; break;
        case ScopeSetting::kYtFormat: s.ytFormat = code; break;
    }
}

void QueryScopeSettingInto(const Instrument& instrument, ScopeSetting setting, int channel, ScopeSettings& settings) {
    StoreScopeSetting(settings, setting, channel, QueryScopeSetting(instrument, setting, channel));
}

// Makes one exchange per device-wide setting and two per channel setting, 20 in all. A new setting
// must also be added to one of the lists below, otherwise its field keeps its initial value.
ScopeSettings QueryScopeSettings(const Instrument& instrument) {
    using enum ScopeSetting;
    ScopeSettings s;
    // Channel 0 is a filler for the device-wide settings, whose adapters ignore it.
    const auto query = [&](ScopeSetting setting, int channel = 0) { QueryScopeSettingInto(instrument, setting, channel, s); };
    for (int c = 0; c < 2; ++c) {
        for (ScopeSetting setting : {kChannelOn, kVoltsIndex, kPosition, kProbe}) query(setting, c);
    }
    for (ScopeSetting setting : {kTimeIndex, kHorizontalPosition, kTriggerSource, kTriggerLevel, kTriggerSlope}) {
        query(setting);
    }
    for (int c = 0; c < 2; ++c) {
        for (ScopeSetting setting : {kCoupling, kBandwidthLimit}) query(setting, c);
    }
    for (ScopeSetting setting : {kSweep, kRunning, kYtFormat}) query(setting);
    return s;
}

// The initialisation result goes through Check before the first query is sent.
ScopeSettings ReadScopeSettings(const Instrument& instrument) {
    instrument.Check(dsoInitHard(instrument.slot()), "dsoInitHard");
    return QueryScopeSettings(instrument);
}

// Only starts the autoset. Settings read earlier are not refreshed, so they have to be queried
// again to see what it chose.
void RunAutoset(const Instrument& instrument) {
    instrument.Check(dsoQVScopeAutoSet(instrument.slot()), "dsoQVScopeAutoSet");
}

}  // namespace qv::client
