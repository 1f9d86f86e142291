// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "qv/testing/child_process.h"

namespace qv::test {

// The test's environment with the variables that would mislead a child
// (another bus, a proxy, a display) out and the extra entries in, replacing
// inherited ones of the same name.
std::vector<std::string> ChildEnvironment(const Environment& extra);

}  // namespace qv::test
