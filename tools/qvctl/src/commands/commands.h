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
#ifdef QVCTL_WITH_DECODE
void AddDecodeCommand(CLI::App& app);  // not on Windows: libsigrokdecode is not built there
#endif

}  // namespace qvctl
