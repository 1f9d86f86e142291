// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The same text as a C++ translation unit: the header in a C++20 host.
#include "uses_hard_header.c"
