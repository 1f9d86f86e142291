// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The socket calls the tests' own TCP peers make (listen on loopback, accept,
// connect, poll, send, receive, close), the same on POSIX and on Winsock.
// The only place in the tests that knows the two apart.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN  // no COM and its `interface` macro in the tests
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>

#include "qv/platform/socket.h"

namespace qv::test {

using platform::SocketHandle;
inline constexpr SocketHandle kNoSocket = platform::kInvalidSocket;

#ifdef _WIN32
static_assert(sizeof(SOCKET) == sizeof(SocketHandle) && INVALID_SOCKET == kNoSocket);
using PollEntry = WSAPOLLFD;

// Once per process, before the first socket.
inline void StartSockets() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}
// Overlapped, as socket() makes them (Winsock's time-outs need it), and not
// inherited by the children a test starts.
inline SocketHandle OpenTcpSocket() {
    StartSockets();
    return ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}
inline SocketHandle AcceptConnection(SocketHandle listening) { return ::accept(listening, nullptr, nullptr); }
inline int PollSockets(PollEntry* entries, std::size_t count, int ms) {
    return ::WSAPoll(entries, static_cast<ULONG>(count), ms);
}
inline long SendBytes(SocketHandle s, const std::uint8_t* data, std::size_t size) {
    return ::send(s, reinterpret_cast<const char*>(data), static_cast<int>(size), 0);
}
inline long ReceiveBytes(SocketHandle s, std::uint8_t* data, std::size_t size) {
    return ::recv(s, reinterpret_cast<char*>(data), static_cast<int>(size), 0);
}
inline void CloseSocket(SocketHandle s) { ::closesocket(s); }
#else
using PollEntry = pollfd;

inline void StartSockets() {}
inline SocketHandle OpenTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline SocketHandle AcceptConnection(SocketHandle listening) {
    return ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
}
inline int PollSockets(PollEntry* entries, std::size_t count, int ms) {
    return ::poll(entries, static_cast<nfds_t>(count), ms);
}
// A peer that went away is an ordinary failure, not SIGPIPE.
inline long SendBytes(SocketHandle s, const std::uint8_t* data, std::size_t size) {
    return ::send(s, data, size, MSG_NOSIGNAL);
}
inline long ReceiveBytes(SocketHandle s, std::uint8_t* data, std::size_t size) { return ::recv(s, data, size, 0); }
inline void CloseSocket(SocketHandle s) { ::close(s); }
#endif

// Address reuse lets a test bind a port a moment ago closed by another
// test; Windows' SO_REUSEADDR would let two listeners share one, so there
// the default (exclusive enough for a loopback test) stays.
inline void AllowQuickRebind(SocketHandle s) {
#ifndef _WIN32
    const int reuse = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
#else
    (void)s;
#endif
}

// Listens on `address`:`port` (host byte order; port 0 picks a free one)
// with `backlog`; kNoSocket on failure, else `port` holds the bound port.
inline SocketHandle ListenOnLoopback(std::uint32_t address, std::uint16_t& port, int backlog) {
    const SocketHandle s = OpenTcpSocket();
    if (s == kNoSocket) return kNoSocket;
    AllowQuickRebind(s);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(address);
    addr.sin_port = htons(port);
    socklen_t size = sizeof addr;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, backlog) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        CloseSocket(s);
        return kNoSocket;
    }
    port = ntohs(addr.sin_port);
    return s;
}

// A blocking connect to 127.0.0.1:`port`; kNoSocket on failure.
inline SocketHandle ConnectToLoopback(std::uint16_t port) {
    const SocketHandle s = OpenTcpSocket();
    if (s == kNoSocket) return kNoSocket;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        CloseSocket(s);
        return kNoSocket;
    }
    return s;
}

}  // namespace qv::test
