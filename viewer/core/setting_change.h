// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One setting a control asks for; the instrument's answer comes with the
// next settings read.
#pragma once

#include "qv/client/scope_settings.h"

namespace qvscope {

using qv::client::ScopeSetting;

struct SettingChange {
    ScopeSetting setting = ScopeSetting::kTimeIndex;
    int channel = 0;  // 0 or 1 for the channel settings
    int value = 0;
};

}  // namespace qvscope
