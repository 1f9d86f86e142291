# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# 32-bit Windows with mingw-w64 (Debian's g++-mingw-w64-i686-posix); the
# tests run under wine (wine32). Used by the win32 preset.
set(QV_MINGW_TRIPLE i686-w64-mingw32)
set(QV_WINE wine)
set(CMAKE_SYSTEM_PROCESSOR i686)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")

# Doubles in SSE2 registers, rounded to 53 bits after every operation as on
# x86-64: x87 code keeps 64-bit intermediates, and the libraries' results
# would differ from the other platforms' in the last bits. -ffp-contract=off
# (set for every build by the top-level CMakeLists.txt) stays.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
