// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Diagnostics: the libraries' free-text debug output.
//
// A line goes to stderr when the environment variable QV_DEBUG is "1" (read
// once, at the first line); on Windows it also goes to OutputDebugStringA
// always (a debugger's output window, DebugView). A sink installed by a test
// receives every line instead, whatever QV_DEBUG says.
#pragma once

namespace qv::platform {

// Writes `text` as one line (a missing final newline is added).
void DebugOutput(const char* text);

// printf-style form of DebugOutput; the text is cut at 1023 characters.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

using DebugSink = void (*)(const char* text, void* context);

// Sends every line to `sink` instead of stderr; null restores the default.
void OverrideDebugSink(DebugSink sink, void* context);

}  // namespace qv::platform
