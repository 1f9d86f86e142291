// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope settings the processing tests take their frames with.
#pragma once

#include "qv/client/scope_settings.h"

namespace qvscope {

// CH1 (and CH2 when `both`) at 500 mV/div with 0 V at code 127, the trigger
// on CH1 at 0 V in the middle of the record.
inline qv::client::ScopeSettings TestScopeSettings(int timeIndex, bool both) {
    qv::client::ScopeSettings settings;
    settings.on = {true, both};
    settings.scale[0] = qv::client::ChannelScale{5, 128, 0};
    settings.scale[1] = qv::client::ChannelScale{5, 128, 0};
    settings.timeIndex = timeIndex;
    settings.triggerFraction = 0.5;
    settings.triggerChannel = 1;
    settings.triggerLevel = 255 - 127;
    return settings;
}

}  // namespace qvscope
