// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The two kinds of failure qvctl reports, each with its own exit status: a
// request the user can fix on the command line (or in an input file), and an
// instrument or system that did not do what was asked. The client's
// RequestError and InstrumentError fall into the same two.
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

// A file could not be written, or the instrument lacks what was asked of it.
class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qvctl
