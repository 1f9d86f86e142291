// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include "qv/portable/command_line.h"
#include "qv/portable/wide_text.h"

namespace qv::portable {

// argv went through the ANSI code page, which loses what it cannot spell;
// the UTF-16 line is what the starting program gave.
std::vector<std::string> Utf8Arguments(int, char**) { return SplitCommandLine(Utf8FromWide(::GetCommandLineW())); }

}  // namespace qv::portable
