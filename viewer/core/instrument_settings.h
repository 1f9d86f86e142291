// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Every scope setting the window shows, as the instrument reports it, and
// the one-setting changes the controls send.
#pragma once

#include <array>

#include "instrument.h"
#include "scope_control.h"

namespace qvscope {

struct InstrumentSettings {
    qvctl::ScopeState scope;
    std::array<int, 2> coupling{1, 1};  // 0 AC, 1 DC, 2 GND
    std::array<bool, 2> bandwidthLimit{};
    int sweep = 0;  // 0 auto, 1 normal, 2 single
    bool running = true;
    int ytFormat = 0;
};

InstrumentSettings ReadInstrumentSettings(const qvctl::Instrument& instrument);

// What a control asks for; the instrument's answer comes with the next
// settings read.
enum class Setting {
    kChannelOn, kVoltsIndex, kCoupling, kProbe, kBandwidthLimit, kPosition,
    kTimeIndex, kHorizontalPosition, kTriggerSource, kTriggerSlope, kTriggerLevel, kSweep, kRunning, kYtFormat,
};

struct SettingChange {
    Setting setting = Setting::kTimeIndex;
    int channel = 0;  // 0 or 1 for the channel settings
    int value = 0;
};

// Sends one change; throws RunError when the instrument refuses it.
void SendSetting(const qvctl::Instrument& instrument, const SettingChange& change);
// Starts the instrument's autoset and waits until it takes commands again.
void RunAutoset(const qvctl::Instrument& instrument);

}  // namespace qvscope
