// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "qv/portable/console.h"

namespace qv::portable {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

void UseBinaryMode(std::FILE*) {}

}  // namespace qv::portable
