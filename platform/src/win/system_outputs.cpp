// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Windows programmers read a library's debug lines in the debugger (or
// DebugView) through OutputDebugString, and expect its messages in a dialog.
// winsock2.h first: it must come before windows.h wherever both meet (a
// unity build puts the Windows files into one).
#include <winsock2.h>
#include <windows.h>

#include <cstdio>

#include "../sys/system_outputs.h"

namespace qv::platform::system {

// A debugger may be attached at any time, and OutputDebugString costs next to
// nothing when none is.
bool DebugLinesHaveReader(bool) { return true; }

void WriteDebugLine(const std::string& line, bool toStderr) {
    ::OutputDebugStringA(line.c_str());
    if (toStderr) std::fputs(line.c_str(), stderr);
}

void ShowSystemMessageBox(const char* text, const char* caption) {
    ::MessageBoxA(nullptr, text, caption, MB_OK | MB_SETFOREGROUND);
}

}  // namespace qv::platform::system
