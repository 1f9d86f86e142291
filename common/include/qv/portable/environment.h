// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The process environment with UTF-8 names and values on every system
// (Windows keeps it in UTF-16; the narrow CRT calls would pass it through the
// ANSI code page).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv::portable {

// The value of `name`, or nothing when it is not set.
std::optional<std::string> GetEnvironment(const std::string& name);
// Sets `name` to `value` (an empty value is kept as set but empty where the
// system allows it). False when the system refuses the name.
bool SetEnvironment(const std::string& name, const std::string& value);
bool UnsetEnvironment(const std::string& name);
// Every variable as "NAME=value", in the system's order.
std::vector<std::string> EnvironmentEntries();

}  // namespace qv::portable
