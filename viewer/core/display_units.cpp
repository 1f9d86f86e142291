// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "display_units.h"

#include <algorithm>
#include <cmath>

#include "screen_mapping.h"

namespace qvscope {
namespace {

using qv::client::kHighestSample;
using qv::client::kStepsPerDivision;

int NearestCode(double code, int highest) {
    // Positive infinity goes to the highest code; negative infinity and NaN go to 0, as NaN > 0 is
    // false. Finite values are clamped before rounding, so the result fits an int.
    if (!std::isfinite(code)) return code > 0 ? highest : 0;
    return static_cast<int>(std::lround(std::clamp(code, 0.0, static_cast<double>(highest))));
}

bool MovesScale(ScopeSetting setting) {
    return setting == ScopeSetting::kPosition || setting == ScopeSetting::kVoltsIndex ||
           setting == ScopeSetting::kProbe;
}

}  // namespace

double PositionDivisions(int position) { return (kCentrePosition - position) / kStepsPerDivision; }

int PositionForDivisions(double divisions) {
    // The inverse of PositionDivisions: going up lowers the code, and 0 divisions gives 127.
    // Anything beyond the range ends at the nearest limit.
    return NearestCode(kCentrePosition - divisions * kStepsPerDivision, kHighestSample);
}

double PositionOffsetVolts(const ChannelScale& scale) { return PositionDivisions(scale.position) * scale.VoltsPerDiv(); }

double HorizontalPositionSeconds(int hundredths, int timeIndex) {
    // A trigger at 25 leaves 0.5 - 0.25 = a quarter of the screen's time between it and the
    // centre, positive.
    const double screenFraction = 0.5 - hundredths / static_cast<double>(kHundredthsPerFrame);
    return screenFraction * kDivisionsX * qv::client::SecondsPerDivision(timeIndex);
}

int HorizontalPositionForSeconds(double seconds, int timeIndex) {
    const double screenFraction = seconds / (kDivisionsX * qv::client::SecondsPerDivision(timeIndex));
    // Going back, a quarter of the screen gives (0.5 - 0.25) * 100 = 25. Times more than half a
    // screen either way end at 0 or 100.
    return NearestCode((0.5 - screenFraction) * kHundredthsPerFrame, kHundredthsPerFrame);
}

const ChannelScale& TriggerSourceScale(const qv::client::ScopeSettings& settings) {
    return settings.scale[settings.triggerChannel == 2 ? 1 : 0];
}

std::optional<SettingChange> TriggerLevelKeepingVolts(const SettingChange& change,
                                                      const qv::client::ScopeSettings& before) {
    // The change counts channels from 0 and the trigger source from 1, hence the subtraction.
    if (!MovesScale(change.setting) || change.channel != before.triggerChannel - 1) return std::nullopt;
    // The change is applied to a copy, so that both scales are at hand: the old one turns the
    // level into volts, the new one turns those volts back into a level.
    qv::client::ScopeSettings after = before;
    qv::client::StoreScopeSetting(after, change.setting, change.channel, change.value);
    const double volts = qv::client::TriggerLevelToVolts(before.triggerLevel, TriggerSourceScale(before));
    const int level = qv::client::ClampedTriggerLevelForVolts(volts, TriggerSourceScale(after));
    if (level == before.triggerLevel) return std::nullopt;
    return SettingChange{ScopeSetting::kTriggerLevel, 0, level};
}

}  // namespace qvscope
