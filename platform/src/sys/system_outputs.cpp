// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// POSIX has no debugger channel and the libraries no dialog of their own:
// both go to stderr, debug lines only when asked for, so nothing ever blocks.
#include <cstdio>

#include "system_outputs.h"

namespace qv::platform::system {

bool DebugLinesHaveReader(bool toStderr) { return toStderr; }

void WriteDebugLine(const std::string& line, bool toStderr) {
    if (toStderr) std::fputs(line.c_str(), stderr);
}

void ShowSystemMessageBox(const char* text, const char* caption) { std::fprintf(stderr, "%s: %s\n", caption, text); }

}  // namespace qv::platform::system
