// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The subcommands of qvctl, each registered on the program's command line.
#pragma once

#include <CLI/CLI.hpp>

#include "client_names.h"

namespace qvctl {

void AddListCommand(CLI::App& app);
void AddInfoCommand(CLI::App& app);
void AddDmmCommand(CLI::App& app);
void AddCaptureCommand(CLI::App& app);
void AddGenCommand(CLI::App& app);
void AddFpgaUpdateCommand(CLI::App& app);

}  // namespace qvctl
