// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <unistd.h>  // environ

#include <cstdlib>

#include "qv/portable/environment.h"

namespace qv::portable {

// Reads and changes the process environment through the C library, reporting an unset variable as
// nullopt and one set to nothing as an empty string.
std::optional<std::string> GetEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied because a later setenv may invalidate getenv's pointer.
    return std::string(value);
}

bool SetEnvironment(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool UnsetEnvironment(const std::string& name) { return ::unsetenv(name.c_str()) == 0; }

std::vector<std::string> EnvironmentEntries() {
    std::vector<std::string> entries;
    // Each entry is a whole NAME=value string.
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    return entries;
}

}  // namespace qv::portable
