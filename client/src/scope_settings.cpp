// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/scope_settings.h"

#include <cstdint>
#include <cstdlib>

namespace qv::client {
namespace {

constexpr int kCoarseScaleSlack = 2;
constexpr int kHorizontalSlack = 1;
constexpr int kHundredths = 100;

std::int16_t ChannelExchange(std::uint16_t slot, ScopeSetting setting, std::uint16_t channel, std::int16_t value,
                             std::uint16_t write) {
    switch (setting) {
        case ScopeSetting::kChannelOn: return dsoQVSetCHOnOff(slot, value, channel, write);
        case ScopeSetting::kVoltsIndex: return dsoQVSetCHVolt(slot, value, channel, write);
        case ScopeSetting::kCoupling: return dsoQVSetCHCouple(slot, value, channel, write);
        case ScopeSetting::kProbe: return dsoQVSetCHProbe(slot, value, channel, write);
        case ScopeSetting::kBandwidthLimit: return dsoQVSetCHBWLimit(slot, value, channel, write);
        case ScopeSetting::kPosition:
            return static_cast<std::int16_t>(dsoQVSetCHPos(slot, value, channel, write));
        default: return 0;
    }
}

std::int16_t TimingExchange(std::uint16_t slot, ScopeSetting setting, std::int16_t value, std::uint16_t write) {
    switch (setting) {
        case ScopeSetting::kTimeIndex: return dsoQVSetTimeDiv(slot, value, write);
        case ScopeSetting::kHorizontalPosition: return dsoQVSetTriggerHPos(slot, value, write);
        case ScopeSetting::kTriggerSource: return dsoQVSetTriggerSource(slot, value, write);
        case ScopeSetting::kTriggerSlope: return dsoQVSetTriggerSlope(slot, value, write);
        case ScopeSetting::kTriggerLevel: return dsoQVSetTriggerVPos(slot, value, write);
        case ScopeSetting::kSweep: return dsoQVSetTriggerSweep(slot, value, write);
        case ScopeSetting::kRunning: return dsoQVSetRunStop(slot, value, write);
        case ScopeSetting::kYtFormat: return dsoQVSetYTFormat(slot, value, write);
        default: return 0;
    }
}

int Exchange(const Instrument& instrument, ScopeSetting setting, int channel, int value, std::uint16_t write) {
    const auto v = static_cast<std::int16_t>(value);
    if (IsChannelSetting(setting)) {
        return ChannelExchange(instrument.slot(), setting, static_cast<std::uint16_t>(channel), v, write);
    }
    return TimingExchange(instrument.slot(), setting, v, write);
}

}  // namespace

bool IsChannelSetting(ScopeSetting setting) {
    switch (setting) {
        case ScopeSetting::kChannelOn:
        case ScopeSetting::kVoltsIndex:
        case ScopeSetting::kCoupling:
        case ScopeSetting::kProbe:
        case ScopeSetting::kBandwidthLimit:
        case ScopeSetting::kPosition: return true;
        default: return false;
    }
}

const char* ExportOf(ScopeSetting setting) {
    switch (setting) {
        case ScopeSetting::kChannelOn: return "dsoQVSetCHOnOff";
        case ScopeSetting::kVoltsIndex: return "dsoQVSetCHVolt";
        case ScopeSetting::kCoupling: return "dsoQVSetCHCouple";
        case ScopeSetting::kProbe: return "dsoQVSetCHProbe";
        case ScopeSetting::kBandwidthLimit: return "dsoQVSetCHBWLimit";
        case ScopeSetting::kPosition: return "dsoQVSetCHPos";
        case ScopeSetting::kTimeIndex: return "dsoQVSetTimeDiv";
        case ScopeSetting::kHorizontalPosition: return "dsoQVSetTriggerHPos";
        case ScopeSetting::kTriggerSource: return "dsoQVSetTriggerSource";
        case ScopeSetting::kTriggerSlope: return "dsoQVSetTriggerSlope";
        case ScopeSetting::kTriggerLevel: return "dsoQVSetTriggerVPos";
        case ScopeSetting::kSweep: return "dsoQVSetTriggerSweep";
        case ScopeSetting::kRunning: return "dsoQVSetRunStop";
        case ScopeSetting::kYtFormat: return "dsoQVSetYTFormat";
    }
    return "?";
}

int KeptWithin(ScopeSetting setting) {
    switch (setting) {
        case ScopeSetting::kPosition:
        case ScopeSetting::kTriggerLevel: return kCoarseScaleSlack;
        case ScopeSetting::kHorizontalPosition: return kHorizontalSlack;
        default: return 0;
    }
}

int SetScopeSetting(const Instrument& instrument, ScopeSetting setting, int channel, int value) {
    const int stored = Exchange(instrument, setting, channel, value, QV_SET);
    const int slack = KeptWithin(setting);
    const bool indistinguishable = stored == 0 && std::abs(value) <= slack;
    if (std::abs(stored - value) > slack && !indistinguishable) {
        instrument.FailToKeep(ExportOf(setting), value, stored);
    }
    return stored;
}

int QueryScopeSetting(const Instrument& instrument, ScopeSetting setting, int channel) {
    return Exchange(instrument, setting, channel, 0, QV_QUERY);
}

ScopeSettings QueryScopeSettings(const Instrument& instrument) {
    const auto query = [&](ScopeSetting setting, int channel = 0) {
        return QueryScopeSetting(instrument, setting, channel);
    };
    ScopeSettings s;
    for (int c = 0; c < 2; ++c) {
        s.on[c] = query(ScopeSetting::kChannelOn, c) != 0;
        s.scale[c].voltsIndex = query(ScopeSetting::kVoltsIndex, c);
        s.scale[c].position = query(ScopeSetting::kPosition, c);
        s.scale[c].probeCode = query(ScopeSetting::kProbe, c);
    }
    s.timeIndex = query(ScopeSetting::kTimeIndex);
    s.triggerFraction = query(ScopeSetting::kHorizontalPosition) / static_cast<double>(kHundredths);
    s.triggerChannel = query(ScopeSetting::kTriggerSource) == 1 ? 2 : 1;
    s.triggerLevel = query(ScopeSetting::kTriggerLevel);
    s.fallingSlope = query(ScopeSetting::kTriggerSlope) == QV_SLOPE_FALLING;
    for (int c = 0; c < 2; ++c) {
        s.coupling[c] = query(ScopeSetting::kCoupling, c);
        s.bandwidthLimit[c] = query(ScopeSetting::kBandwidthLimit, c) != 0;
    }
    s.sweep = query(ScopeSetting::kSweep);
    s.running = query(ScopeSetting::kRunning) != 0;
    s.ytFormat = query(ScopeSetting::kYtFormat);
    return s;
}

ScopeSettings ReadScopeSettings(const Instrument& instrument) {
    instrument.Check(dsoInitHard(instrument.slot()), "dsoInitHard");
    return QueryScopeSettings(instrument);
}

void RunAutoset(const Instrument& instrument) {
    instrument.Check(dsoQVScopeAutoSet(instrument.slot()), "dsoQVScopeAutoSet");
}

}  // namespace qv::client
