// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "instrument_settings.h"

#include <QVHardDll.h>

#include <cstdint>

namespace qvscope {
namespace {

// Passed as the last argument of the dsoQVSet calls, which serve for reading as well as writing:
// with kQuery the value argument is a plain 0 and the answer is the setting held, with kSet the
// value is stored.
constexpr std::uint16_t kQuery = 0;
constexpr std::uint16_t kSet = 1;

// Used for the error text alone, so each name has to match the function that the two senders below
// call for the same setting.
const char* NameOf(Setting setting) {
    switch (setting) {
        case Setting::kChannelOn: return "dsoQVSetCHOnOff";
        case Setting::kVoltsIndex: return "dsoQVSetCHVolt";
        case Setting::kCoupling: return "dsoQVSetCHCouple";
        case Setting::kProbe: return "dsoQVSetCHProbe";
        case Setting::kBandwidthLimit: return "dsoQVSetCHBWLimit";
        case Setting::kPosition: return "dsoQVSetCHPos";
        case Setting::kTimeIndex: return "dsoQVSetTimeDiv";
        case Setting::kHorizontalPosition: return "dsoQVSetTriggerHPos";
        case Setting::kTriggerSource: return "dsoQVSetTriggerSource";
        case Setting::kTriggerSlope: return "dsoQVSetTriggerSlope";
        case Setting::kTriggerLevel: return "dsoQVSetTriggerVPos";
        case Setting::kSweep: return "dsoQVSetTriggerSweep";
        case Setting::kRunning: return "dsoQVSetRunStop";
        case Setting::kYtFormat: return "dsoQVSetYTFormat";
    }
    return "?";
}

// Answers what the library returns, which SendSetting compares with the request. The value is
// narrowed to 16 bits first, so a request has to fit in that range.
std::int16_t SendChannelSetting(std::uint16_t slot, const SettingChange& change) {
    const auto value = static_cast<std::int16_t>(change.value);
    const auto channel = static_cast<std::uint16_t>(change.channel);
    switch (change.setting) {
        case Setting::kChannelOn: return dsoQVSetCHOnOff(slot, value, channel, kSet);
        case Setting::kVoltsIndex: return dsoQVSetCHVolt(slot, value, channel, kSet);
        case Setting::kCoupling: return dsoQVSetCHCouple(slot, value, channel, kSet);
        case Setting::kProbe: return dsoQVSetCHProbe(slot, value, channel, kSet);
        case Setting::kBandwidthLimit: return dsoQVSetCHBWLimit(slot, value, channel, kSet);
        case Setting::kPosition: return static_cast<std::int16_t>(dsoQVSetCHPos(slot, value, channel, kSet));
        // Timing settings end here without a call to the instrument. SendSetting keeps them away
        // by asking IsChannelSetting first; the 0 would otherwise read as a refusal of any nonzero
        // value.
        default: return 0;
    }
}

std::int16_t SendTimingSetting(std::uint16_t slot, const SettingChange& change) {
    const auto value = static_cast<std::int16_t>(change.value);
    switch (change.setting) {
        case Setting::kTimeIndex: return dsoQVSetTimeDiv(slot, value, kSet);
        case Setting::kHorizontalPosition: return dsoQVSetTriggerHPos(slot, value, kSet);
        case Setting::kTriggerSource: return dsoQVSetTriggerSource(slot, value, kSet);
        case Setting::kTriggerSlope: return dsoQVSetTriggerSlope(slot, value, kSet);
        case Setting::kTriggerLevel: return dsoQVSetTriggerVPos(slot, value, kSet);
        case Setting::kSweep: return dsoQVSetTriggerSweep(slot, value, kSet);
        case Setting::kRunning: return dsoQVSetRunStop(slot, value, kSet);
        case Setting::kYtFormat: return dsoQVSetYTFormat(slot, value, kSet);
        // The channel settings end here, again with nothing sent.
        default: return 0;
    }
}

// Has to agree with the cases of SendChannelSetting: a setting listed in one but not the other
// reaches a default branch and is never sent.
bool IsChannelSetting(Setting setting) {
    return setting == Setting::kChannelOn || setting == Setting::kVoltsIndex || setting == Setting::kCoupling ||
           setting == Setting::kProbe || setting == Setting::kBandwidthLimit || setting == Setting::kPosition;
}

}  // namespace

// Puts the settings together from ReadScopeState and one query per remaining setting. The queries
// run one after another, so the result is not a snapshot of a single moment.
InstrumentSettings ReadInstrumentSettings(const qvctl::Instrument& instrument) {
    InstrumentSettings settings;
    settings.scope = qvctl::ReadScopeState(instrument);
    const std::uint16_t slot = instrument.slot();
    // The library counts channels from 0, as the arrays do, so c serves both.
    for (std::uint16_t c = 0; c < 2; ++c) {
        settings.coupling[c] = dsoQVSetCHCouple(slot, 0, c, kQuery);
        settings.bandwidthLimit[c] = dsoQVSetCHBWLimit(slot, 0, c, kQuery) != 0;
    }
    settings.sweep = dsoQVSetTriggerSweep(slot, 0, kQuery);
    settings.running = dsoQVSetRunStop(slot, 0, kQuery) != 0;
    settings.ytFormat = dsoQVSetYTFormat(slot, 0, kQuery);
    return settings;
}

// For example, kVoltsIndex 5 answered with 0 fails under the name dsoQVSetCHVolt, while kRunning 0
// answered with 0 passes as stored.
void SendSetting(const qvctl::Instrument& instrument, const SettingChange& change) {
    const std::uint16_t slot = instrument.slot();
    const std::int16_t stored =
        IsChannelSetting(change.setting) ? SendChannelSetting(slot, change) : SendTimingSetting(slot, change);
    // A setter answers the value stored, which is 0 both for a failure and
    // for a setting of 0: only a nonzero request can be seen to fail here;
    // the settings read that follows shows what the instrument holds.
    if (stored == 0 && change.value != 0) instrument.Fail(NameOf(change.setting));
}

// Gives back nothing about the settings autoset arrives at; a caller learns them from
// ReadInstrumentSettings afterwards.
void RunAutoset(const qvctl::Instrument& instrument) {
    instrument.Check(dsoQVScopeAutoSet(instrument.slot()), "dsoQVScopeAutoSet");
}

}  // namespace qvscope
