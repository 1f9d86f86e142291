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
#include "wide_text.h"

namespace qv::platform::system {

// A debugger may be attached at any time, and OutputDebugString costs next to
// nothing when none is.
bool DebugLinesHaveReader(bool) { return true; }

void WriteDebugLine(const std::string& line, bool toStderr) {
    ::OutputDebugStringA(line.c_str());
    if (toStderr) std::fputs(line.c_str(), stderr);
}

// The wide form of MessageBox: the texts are UTF-8 (one of the library's
// messages is Chinese), which MessageBoxA would read in the host's ANSI code
// page.
void ShowSystemMessageBox(const char* text, const char* caption) {
    ::MessageBoxW(nullptr, win::WideOfUtf8(text).c_str(), win::WideOfUtf8(caption).c_str(), MB_OK | MB_SETFOREGROUND);
}

}  // namespace qv::platform::system
