// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// --slot N / --tcp HOST:PORT: which instrument a subcommand talks to.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "client_names.h"
#include "qv/client/instrument.h"

namespace qvctl {

struct TargetOptions {
    int slot = 0;
    std::vector<std::string> tcp;
};

void AddTargetOptions(CLI::App& command, TargetOptions& options);
// The instrument chosen: over TCP when --tcp is given (through slot --slot),
// else the one in USB slot --slot.
Instrument OpenTarget(const TargetOptions& options);

}  // namespace qvctl
