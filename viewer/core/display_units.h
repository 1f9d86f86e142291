// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's settings in the units a scope user reads them in, and back to
// the library's codes: a channel's position in divisions from the screen's
// centre line (up positive) and the offset in volts it means, the trigger
// level in volts of its channel, the horizontal position as the time from
// the trigger to the screen's centre. Volts follow the probe factor. A value
// goes back to the nearest code the setter takes, clamped to its range.
#pragma once

#include <optional>

#include "qv/client/scope_settings.h"
#include "setting_change.h"

namespace qvscope {

using qv::client::ChannelScale;

// The position that puts a channel's 0 V on the centre line: 0 V sits at
// sample 255 - position, and the centre line at sample 128.
inline constexpr int kCentrePosition = 127;
using qv::client::kHundredthsPerFrame;

// Position code (0..255; a larger code is lower) <-> divisions above the centre line.
double PositionDivisions(int position);
int PositionForDivisions(double divisions);
// The volts the centre line is away from the channel's 0 V: divisions x volts/div.
double PositionOffsetVolts(const ChannelScale& scale);

// Trigger level code (0..255) <-> volts on the source channel: the client's
// TriggerLevelToVolts and ClampedTriggerLevelForVolts.

// Horizontal position in hundredths of the screen (where the trigger sits
// across it, 0..100) <-> seconds from the trigger to the screen's centre at
// time/div `timeIndex`: positive shows more after the trigger.
double HorizontalPositionSeconds(int hundredths, int timeIndex);
int HorizontalPositionForSeconds(double seconds, int timeIndex);

// The channel a trigger level is in volts of, by the read-back's source (1 or 2).
const ChannelScale& TriggerSourceScale(const qv::client::ScopeSettings& settings);

// The trigger level that keeps the trigger's voltage when `change` moves the
// trigger source's 0 V (its position) or rescales it (volts/div, probe),
// judged from `before`, the settings as last asked for. None for any other
// change, or when the level already is the one that keeps it. A voltage
// that the new scale puts off the screen gets the level at that edge: the
// nearest the instrument takes, no longer the same voltage.
std::optional<SettingChange> TriggerLevelKeepingVolts(const SettingChange& change,
                                                      const qv::client::ScopeSettings& before);

}  // namespace qvscope
