# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# 64-bit Windows with mingw-w64 (Debian's g++-mingw-w64-x86-64-posix); the
# tests run under wine64. Used by the win64 preset.
set(QV_MINGW_TRIPLE x86_64-w64-mingw32)
set(QV_WINE wine64)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")
