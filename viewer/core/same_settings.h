// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Whether two frames were taken under the same settings, for the analyses
// that gather frames (persistence, averaging) and must start again when a
// setting changes. Run/stop is left out: stopping and running again changes
// nothing a trace shows, and a bench scope keeps its persistence and average
// through it.
#pragma once

#include "qv/client/scope_settings.h"

namespace qvscope {

bool SameSettingsButRunning(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b);

}  // namespace qvscope
