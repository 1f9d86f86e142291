// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Every front-panel setting of the scope as the instrument reports it, and
// the one rule by which a setting is sent and its keeping checked.
#pragma once

#include <QVHardDll.h>

#include <array>

#include "qv/client/instrument.h"
#include "qv/client/scope_scales.h"

namespace qv::client {

// The horizontal position's unit: a hundredth of the frame (dsoQVSetTriggerHPos).
inline constexpr int kHundredthsPerFrame = 100;

struct ScopeSettings {
    std::array<bool, 2> on{};
    std::array<ChannelScale, 2> scale{};
    std::array<int, 2> coupling{QV_COUPLING_DC, QV_COUPLING_DC};
    std::array<bool, 2> bandwidthLimit{};
    int timeIndex = 0;
    double triggerFraction = 0.5;  // horizontal trigger position in the frame
    int triggerChannel = 1;        // 1 or 2
    int triggerLevel = 0;          // 0..255 sample scale
    bool fallingSlope = false;
    int sweep = 0;  // 0 auto, 1 normal
    bool running = true;
    int ytFormat = 0;  // 0 YT, 1 XY, 2 roll
};

// One setting, by the export that sets it.
enum class ScopeSetting {
    kChannelOn,           // dsoQVSetCHOnOff
    kVoltsIndex,          // dsoQVSetCHVolt
    kCoupling,            // dsoQVSetCHCouple
    kProbe,               // dsoQVSetCHProbe
    kBandwidthLimit,      // dsoQVSetCHBWLimit
    kPosition,            // dsoQVSetCHPos
    kTimeIndex,           // dsoQVSetTimeDiv
    kHorizontalPosition,  // dsoQVSetTriggerHPos, hundredths of the frame
    kTriggerSource,       // dsoQVSetTriggerSource, 0 or 1
    kTriggerSlope,        // dsoQVSetTriggerSlope
    kTriggerLevel,        // dsoQVSetTriggerVPos
    kSweep,               // dsoQVSetTriggerSweep
    kRunning,             // dsoQVSetRunStop
    kYtFormat,            // dsoQVSetYTFormat
};
inline constexpr int kScopeSettingCount = 14;

bool IsChannelSetting(ScopeSetting setting);
const char* ExportOf(ScopeSetting setting);

// How far a stored value may lie from the one sent and still count as kept:
// 0 for codes; the position and the trigger level are kept on the
// instrument's coarser 0..200 scale and come back up to two sample steps
// lower; the horizontal position comes back through a fraction of the frame.
int KeptWithin(ScopeSetting setting);

// Sends `value` (channel 0 or 1 for the channel settings) and returns the
// value the instrument stored. The set form answers the value stored, or 0
// for a failure: an answer farther from `value` than KeptWithin is an
// InstrumentError naming the export, the slot, the value sent and the answer.
// An answer of 0 to a value within KeptWithin of 0 cannot be told from a
// failure and counts as kept; the next settings read shows what is held.
int SetScopeSetting(const Instrument& instrument, ScopeSetting setting, int channel, int value);

// The query forms answer 0 both for a failure and for a setting of 0: call
// these once the instrument is known to answer.
int QueryScopeSetting(const Instrument& instrument, ScopeSetting setting, int channel);
ScopeSettings QueryScopeSettings(const Instrument& instrument);
// One setting's answer into `settings`: what a change's read-back needs, as
// the query of every setting would store it.
void QueryScopeSettingInto(const Instrument& instrument, ScopeSetting setting, int channel, ScopeSettings& settings);
// Where `settings` holds a setting's code (channel 0 or 1 for the channel settings).
void StoreScopeSetting(ScopeSettings& settings, ScopeSetting setting, int channel, int code);
// dsoInitHard (the settings from the instrument into the library's cache), then every setting.
ScopeSettings ReadScopeSettings(const Instrument& instrument);

// Starts the instrument's autoset; the next setting waits until it takes commands again.
void RunAutoset(const Instrument& instrument);

}  // namespace qv::client
