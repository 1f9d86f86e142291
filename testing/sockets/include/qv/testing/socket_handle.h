// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// How a test peer holds a socket: a descriptor on POSIX, a Winsock SOCKET (a
// pointer-sized handle) on Windows. Free of the system's socket headers, so
// the peers' headers keep <windows.h> out of the tests that use them.
#pragma once

#include <cstdint>

namespace qv::test {

#ifdef _WIN32
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;
#endif

}  // namespace qv::test
