// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One setting a control asks for; the instrument's answer comes with the
// read-back of that setting after it is sent.
#pragma once

#include "qv/client/scope_settings.h"

namespace qvscope {

using qv::client::ScopeSetting;

// One setting of one channel (channel 0 for a setting of the scope).
struct SettingKey {
    ScopeSetting setting = ScopeSetting::kTimeIndex;
    int channel = 0;

    friend bool operator==(const SettingKey&, const SettingKey&) = default;
};

struct SettingChange {
    ScopeSetting setting = ScopeSetting::kTimeIndex;
    int channel = 0;  // 0 or 1 for the channel settings
    int value = 0;

    SettingKey Key() const { return SettingKey{setting, channel}; }
};

}  // namespace qvscope
