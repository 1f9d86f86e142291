// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The program's command line: what it accepts and how it explains itself.
//
//   LyraAutoUpdate [--cli] [--local] [--batch] [--force-arm] [--force-fpga]
//                  [--lang en|zh] [--device-type A|B] [--firmware-dir DIR]
//                  [--service-url URL] [--probe-url URL] [--ca-file FILE]
//                  [--screenshot FILE] | --help | --version
//
// Options with a value take it as the next argument or after '='. Parsing
// touches nothing outside its arguments.
#pragma once

#include <string>

#include "updater_options.h"

namespace qv::updater {

struct ParseOutcome {
    enum class Kind { Run, Help, Version, UsageError };
    Kind kind = Kind::Run;
    UpdaterOptions options;  // for Run
    // For UsageError: one line for stderr, "LyraAutoUpdate: ...", no line feed.
    std::string error;
};

ParseOutcome ParseCommandLine(int argc, const char* const* argv);

// The only check that looks at the file system: the --firmware-dir folder
// must exist and the --ca-file must be readable. Empty when they are (or were
// not given); otherwise a usage line like ParseOutcome::error.
std::string CheckOptionFiles(const UpdaterOptions& options);

// The --help text, ending in a line feed. `defaultServiceHost` is the host the
// build chose for the update service.
std::string HelpText(const std::string& defaultServiceHost);

}  // namespace qv::updater
