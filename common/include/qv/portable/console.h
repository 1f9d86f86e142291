// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Standard streams: whether one is a terminal, and bytes through one as they
// are (the Windows CRT writes "\n" as "\r\n" on a text-mode stream).
#pragma once

#include <cstdio>

namespace qv::portable {

bool IsTerminal(std::FILE* stream);
// Call before the first byte goes through `stream`; a no-op on POSIX.
void UseBinaryMode(std::FILE* stream);

}  // namespace qv::portable
