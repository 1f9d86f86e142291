// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The two kinds of failure qvctl reports, each with its own exit status: a
// request the user can fix on the command line (or in an input file), and an
// instrument or system that did not do what was asked.
#pragma once

#include <stdexcept>
#include <string>

namespace qvctl {

inline constexpr int kExitInstrumentFailure = 1;
inline constexpr int kExitUsage = 2;

// Refused before anything reached the instrument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An export reported failure, or a file could not be written.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qvctl
