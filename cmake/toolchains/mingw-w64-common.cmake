# SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
# SPDX-License-Identifier: MIT
# What the two Windows cross toolchains share. The including file sets
# QV_MINGW_TRIPLE (x86_64-w64-mingw32 or i686-w64-mingw32), QV_WINE (the
# emulator's name) and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix flavour: std::thread, std::mutex and std::condition_variable come
# with it (the -win32 flavour has none of them under GCC 12).
set(CMAKE_C_COMPILER "${QV_MINGW_TRIPLE}-gcc-posix")
set(CMAKE_CXX_COMPILER "${QV_MINGW_TRIPLE}-g++-posix")
set(CMAKE_RC_COMPILER "${QV_MINGW_TRIPLE}-windres")
set(CMAKE_OBJDUMP "${QV_MINGW_TRIPLE}-objdump" CACHE FILEPATH "The objdump that reads the programs this toolchain makes")

# Headers, libraries and packages only from the cross sysroot: a host library
# found by mistake links (or fails) in ways far from the cause. Programs
# (windres, objdump, wine) are the host's.
set(CMAKE_FIND_ROOT_PATH "/usr/${QV_MINGW_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise: the sysroot's .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${QV_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs (and gtest's test discovery) run under wine. Debian keeps
# wine64 beside the loader rather than on the PATH.
find_program(QV_WINE_PROGRAM NAMES ${QV_WINE} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QV_WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QV_WINE_PROGRAM}")
endif()
