// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "same_settings.h"

namespace qvscope {

// Compares field by field, first each channel's settings, then the shared time base, trigger and
// format. A channel that is off is compared too, so a change of its scale also gives false. A
// field added to ScopeSettings has no effect until it is compared here.
bool SameSettingsButRunning(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b) {
    for (int c = 0; c < 2; ++c) {
        const qv::client::ChannelScale& x = a.scale[c];
        const qv::client::ChannelScale& y = b.scale[c];
        if (a.on[c] != b.on[c] || x.voltsIndex != y.voltsIndex || x.position != y.position ||
            x.probeCode != y.probeCode || a.coupling[c] != b.coupling[c] ||
            a.bandwidthLimit[c] != b.bandwidthLimit[c]) {
            return false;
        }
    }
    return a.timeIndex == b.timeIndex && a.triggerFraction == b.triggerFraction &&
           a.triggerChannel == b.triggerChannel && a.triggerLevel == b.triggerLevel &&
           a.fallingSlope == b.fallingSlope && a.sweep == b.sweep && a.ytFormat == b.ytFormat;
}

}  // namespace qvscope
