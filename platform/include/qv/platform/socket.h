// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A thin layer over stream sockets (POSIX, or Winsock 2.2 on Windows), so the
// TCP transport reads as a sequence of operations rather than a sequence of
// system calls.
//
// Errors are reported as errno values on every system (Winsock's codes are
// translated); IsWouldBlock() tells the "still in progress" family
// (EINPROGRESS, EWOULDBLOCK, EAGAIN, EALREADY). Sends never raise SIGPIPE: a
// peer that went away is an ordinary send error. A send or receive that runs
// out of its time-out fails with a would-block error on every system (Winsock
// says WSAETIMEDOUT there, and may give nothing of a send's bytes where Linux
// gives a part).
//
// A send on a socket whose connection is not established (a handshake still
// under way, or one that failed) fails at once with ENOTCONN instead of
// waiting for the handshake: a peer that never completes it would otherwise
// hold a blocking send for as long as the kernel keeps retrying, minutes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::platform {

#ifdef _WIN32
// Winsock's SOCKET: an unsigned integer as wide as a pointer.
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kInvalidSocket = ~std::uintptr_t{0};
#else
using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;
#endif

// The errno of the last failed socket call of this thread.
int LastSocketError();
bool IsWouldBlock(int error);

// An IPv4 TCP stream socket, or kInvalidSocket.
SocketHandle CreateTcpSocket();
bool SetSocketReceiveTimeout(SocketHandle s, unsigned ms);
// Bounds how long one blocking send waits for room in the send buffer.
bool SetSocketSendTimeout(SocketHandle s, unsigned ms);
bool SetSocketNonBlocking(SocketHandle s, bool nonBlocking);
// Sends small writes at once instead of holding them for the peer's
// acknowledgement (TCP_NODELAY): for request-reply traffic in small frames.
bool SetSocketNoDelay(SocketHandle s);

enum class ConnectStart { Connected, InProgress, Failed };
// `address` has the first octet in its most significant byte.
ConnectStart StartConnect(SocketHandle s, std::uint32_t address, std::uint16_t port);

// Waits at most `ms` for `s` to become writable or fail. Returns true when it
// is writable without a pending error; otherwise false, with LastSocketError()
// giving the pending error (EINPROGRESS when the wait simply ran out).
bool WaitConnected(SocketHandle s, unsigned ms);

// One send call: the bytes handed over (a part when the send time-out ended
// the wait), or -1 on error, ENOTCONN when not connected (see above).
long SendOnce(SocketHandle s, const std::uint8_t* data, std::size_t length);
// One receive call within the socket's receive time-out: bytes received, 0
// when the peer closed, -1 on error (time-out included).
long ReceiveOnce(SocketHandle s, std::uint8_t* data, std::size_t capacity);

void ShutdownBoth(SocketHandle s);
void CloseSocket(SocketHandle s);

}  // namespace qv::platform
