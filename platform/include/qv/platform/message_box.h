// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Message boxes: the few messages the libraries show to a person.
//
// The default handler on POSIX prints "caption: text" to stderr and returns at
// once, so nothing ever blocks on a dialog; on Windows it shows the message
// with MessageBoxA, as Windows programmers expect of a library. A host
// program with a user interface (or one that must never block) installs its
// own handler (QVHardDll passes it through QVSetMessageBoxHandler).
#pragma once

namespace qv::platform {

using MessageBoxHandler = void (*)(const char* text, const char* caption, void* context);

// Shows `text` under `caption` with an OK button, through the current handler.
void ShowMessageBox(const char* text, const char* caption);

// Installs `handler` (called with `context`); null restores the default.
void SetMessageBoxHandler(MessageBoxHandler handler, void* context);

}  // namespace qv::platform
