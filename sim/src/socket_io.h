// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Stream-socket helpers shared by the simulator's two servers. Every wait is
// cut into slices of kPollMs so that a server notices its stop flag soon,
// whatever its peer does (stops reading, stops sending, or holds a long
// transfer open). The few calls that differ between POSIX sockets and
// Winsock are here and nowhere else in the servers.
#pragma once

#ifdef _WIN32
// The socket calls only: no COM (whose `interface` macro breaks ordinary
// names), no min/max macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>

#include "qv/platform/socket.h"

namespace qv::sim {

// The handle type of the platform layer's sockets (a descriptor, or a
// Winsock SOCKET), which the servers share.
using platform::SocketHandle;
inline constexpr SocketHandle kNoSocket = platform::kInvalidSocket;

// How often blocked server loops look at their stop flag.
inline constexpr int kPollMs = 50;

#ifdef _WIN32
static_assert(sizeof(SOCKET) == sizeof(SocketHandle));

// Winsock wants one start per process before any socket call; a static
// makes it once, at the first server's start.
inline bool StartSockets() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}
inline int LastSocketError() { return ::WSAGetLastError(); }
inline bool IsWouldBlock(int error) { return error == WSAEWOULDBLOCK; }
inline bool IsInterrupted(int error) { return error == WSAEINTR; }
// The system's text for a Winsock error (strerror knows none of them).
inline std::string SocketErrorText(int error) {
    char text[256] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                          static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "Winsock error " + std::to_string(error) : message;
}
// Winsock has no per-call MSG_DONTWAIT: a served connection is made
// non-blocking once, when it is accepted.
inline void PrepareConnection(SocketHandle fd) {
    u_long on = 1;
    ::ioctlsocket(fd, FIONBIO, &on);
}
inline long SendSome(SocketHandle fd, const std::uint8_t* data, std::size_t size) {
    const int piece = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
    return ::send(fd, reinterpret_cast<const char*>(data), piece, 0);
}
inline long ReceiveSome(SocketHandle fd, std::uint8_t* data, std::size_t size) {
    return ::recv(fd, reinterpret_cast<char*>(data), static_cast<int>(size), 0);
}
// A ready count as poll gives it: >0 ready, 0 timed out, <0 failed.
inline int PollOne(SocketHandle fd, short events, int ms) {
    WSAPOLLFD p{fd, events, 0};
    return ::WSAPoll(&p, 1, ms);
}
// Not inherited by the programs a test or a host starts meanwhile; as
// socket() makes them, overlapped, which Winsock's time-outs and waits need.
inline SocketHandle OpenListeningSocket() {
    const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                  WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return kNoSocket;
    // Exclusive: Windows' SO_REUSEADDR would let a second server take the port.
    const BOOL exclusive = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    return s;
}
inline SocketHandle AcceptConnection(SocketHandle listening) {
    const SOCKET s = ::accept(listening, nullptr, nullptr);
    return s == INVALID_SOCKET ? kNoSocket : s;
}
inline void CloseSocket(SocketHandle fd) { ::closesocket(fd); }
inline void ShutdownSocket(SocketHandle fd) { ::shutdown(fd, SD_BOTH); }
#else
inline bool StartSockets() { return true; }
inline int LastSocketError() { return errno; }
inline bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
inline bool IsInterrupted(int error) { return error == EINTR; }
inline std::string SocketErrorText(int error) { return std::generic_category().message(error); }
inline void PrepareConnection(SocketHandle) {}
// Never raises SIGPIPE, never waits: the caller polls.
inline long SendSome(SocketHandle fd, const std::uint8_t* data, std::size_t size) {
    return ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}
inline long ReceiveSome(SocketHandle fd, std::uint8_t* data, std::size_t size) { return ::recv(fd, data, size, 0); }
inline int PollOne(SocketHandle fd, short events, int ms) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, ms);
}
// Not inherited by the programs a test or a host starts meanwhile.
inline SocketHandle OpenListeningSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return kNoSocket;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    return fd;
}
inline SocketHandle AcceptConnection(SocketHandle listening) {
    const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    return fd < 0 ? kNoSocket : fd;
}
inline void CloseSocket(SocketHandle fd) { ::close(fd); }
inline void ShutdownSocket(SocketHandle fd) { ::shutdown(fd, SHUT_RDWR); }
#endif

// A socket listening on `at`, the port the system chose written back into
// it; kNoSocket with `error` set otherwise, `name` telling the address there.
// A full accept queue drops a connect, which the host then retries only a
// second later: it takes bursts of connecting programs as the system allows.
inline SocketHandle ListenOnTcp(sockaddr_in& at, const std::string& name, std::string* error) {
    if (!StartSockets()) {
        *error = "cannot start Winsock";
        return kNoSocket;
    }
    const SocketHandle fd = OpenListeningSocket();
    if (fd == kNoSocket) {
        *error = "cannot create a socket: " + SocketErrorText(LastSocketError());
        return kNoSocket;
    }
    socklen_t length = sizeof at;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        *error = "cannot listen on " + name + ": " + SocketErrorText(LastSocketError());
        CloseSocket(fd);
        return kNoSocket;
    }
    return fd;
}

// A failed call worth making again: cut by a signal, or nothing ready yet.
inline bool IsTransient(int error) { return IsInterrupted(error) || IsWouldBlock(error); }

// A TCP connection sends each write at once (the frames are small requests).
inline void SendWithoutDelay(SocketHandle fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

// Sends all of `data`; false once the peer has gone or the server stops
// (a peer that never reads would otherwise hold the sender for ever).
inline bool SendAll(SocketHandle fd, const std::uint8_t* data, std::size_t size, const std::atomic<bool>& stopping) {
    while (size > 0) {
        if (stopping) return false;
        const long n = SendSome(fd, data, size);
        if (n < 0 && IsInterrupted(LastSocketError())) continue;
        if (n < 0 && IsWouldBlock(LastSocketError())) {
            PollOne(fd, POLLOUT, kPollMs);
            continue;
        }
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Sleeps `ms`, or less when the server stops meanwhile.
inline void PauseUnlessStopping(unsigned ms, const std::atomic<bool>& stopping) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kPollMs)));
    }
}

}  // namespace qv::sim
