// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The system's own words for an errno value, for diagnostic lines.
#pragma once

#include <string>

namespace qv::platform {

// Thread-safe; an unknown value gives the system's "Unknown error N".
std::string SystemErrorText(int error);

}  // namespace qv::platform
