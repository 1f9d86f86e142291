// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator's servers hold their sockets in this type: a descriptor on
// POSIX, a Winsock SOCKET (a pointer-sized handle) on Windows. Kept free of
// the system's socket headers so the servers' public headers stay light.
#pragma once

#include <cstdint>

namespace qv::sim {

#ifdef _WIN32
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;
#endif

}  // namespace qv::sim
