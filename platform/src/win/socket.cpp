// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The socket seam over Winsock 2.2.
#include "qv/platform/socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "winsock_errors.h"

namespace qv::platform {
namespace {

thread_local int t_lastError = 0;

void NoteWinsockError() { t_lastError = win::ErrnoOfWinsockError(::WSAGetLastError()); }

// A send or receive that ran out of its time-out: Winsock says WSAETIMEDOUT,
// the seam (as POSIX does) a would-block error, which the callers count as a
// time-out and not as a broken connection.
void NoteTransferError() {
    const int wsa = ::WSAGetLastError();
    t_lastError = wsa == WSAETIMEDOUT ? EWOULDBLOCK : win::ErrnoOfWinsockError(wsa);
}

// Winsock is started once per process, by the first socket made, and stays
// started until the process ends.
bool WinsockStarted() {
    static const int startError = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (startError != 0) {
        t_lastError = win::ErrnoOfWinsockError(startError);
        return false;
    }
    return true;
}

SOCKET Native(SocketHandle s) { return static_cast<SOCKET>(s); }

bool SetTimeoutOption(SocketHandle s, int option, unsigned ms) {
    // Winsock takes milliseconds as a DWORD, not a timeval; 0 is "no limit"
    // on both systems.
    const DWORD value = ms;
    if (::setsockopt(Native(s), SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value) != 0) {
        NoteWinsockError();
        return false;
    }
    return true;
}

bool IsEstablished(SocketHandle s) {
    sockaddr_in peer{};
    int size = sizeof peer;
    return ::getpeername(Native(s), reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

// The send time-out set on the socket, 0 for none.
unsigned SendTimeoutOf(SocketHandle s) {
    DWORD value = 0;
    int size = sizeof value;
    ::getsockopt(Native(s), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<char*>(&value), &size);
    return value;
}

// Waits at most `limit` (null: no limit) for the socket to become writable or
// to fail: select's count, and whether it is writable. A failed connect
// shows in the exception set on Windows, not as writable.
int SelectWritable(SocketHandle s, timeval* limit, bool* writable) {
    fd_set canWrite;
    fd_set failed;
    FD_ZERO(&canWrite);
    FD_ZERO(&failed);
    FD_SET(Native(s), &canWrite);
    FD_SET(Native(s), &failed);
    const int ready = ::select(0, nullptr, &canWrite, &failed, limit);
    *writable = ready > 0 && FD_ISSET(Native(s), &canWrite);
    return ready;
}

// Waits until the socket takes bytes again (or has failed), at most until
// `deadline` when `bounded`; false when the wait ran out.
bool WaitForRoom(SocketHandle s, std::chrono::steady_clock::time_point deadline, bool bounded) {
    timeval limit{};
    if (bounded) {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        limit.tv_sec = static_cast<long>(left / 1000000);
        limit.tv_usec = static_cast<long>(left % 1000000);
    }
    bool writable = false;
    return SelectWritable(s, bounded ? &limit : nullptr, &writable) > 0;
}

int ChunkLength(std::size_t length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

}  // namespace

int LastSocketError() { return t_lastError; }

bool IsWouldBlock(int error) {
    return error == EINPROGRESS || error == EWOULDBLOCK || error == EAGAIN || error == EALREADY;
}

SocketHandle CreateTcpSocket() {
    if (!WinsockStarted()) return kInvalidSocket;
    // Overlapped: only such a socket keeps SO_RCVTIMEO and SO_SNDTIMEO; a
    // receive on one made without the flag waits for ever. Not inherited by
    // child processes, as SOCK_CLOEXEC gives on POSIX.
    const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                  WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) {
        NoteWinsockError();
        return kInvalidSocket;
    }
    return static_cast<SocketHandle>(s);
}

bool SetSocketReceiveTimeout(SocketHandle s, unsigned ms) { return SetTimeoutOption(s, SO_RCVTIMEO, ms); }
bool SetSocketSendTimeout(SocketHandle s, unsigned ms) { return SetTimeoutOption(s, SO_SNDTIMEO, ms); }

bool SetSocketNonBlocking(SocketHandle s, bool nonBlocking) {
    u_long mode = nonBlocking ? 1 : 0;
    if (::ioctlsocket(Native(s), FIONBIO, &mode) != 0) {
        NoteWinsockError();
        return false;
    }
    return true;
}

bool SetSocketNoDelay(SocketHandle s) {
    const BOOL one = TRUE;
    if (::setsockopt(Native(s), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one) != 0) {
        NoteWinsockError();
        return false;
    }
    return true;
}

ConnectStart StartConnect(SocketHandle s, std::uint32_t address, std::uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = ::htons(port);
    peer.sin_addr.s_addr = ::htonl(address);
    if (::connect(Native(s), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return ConnectStart::Connected;
    }
    NoteWinsockError();
    return IsWouldBlock(t_lastError) ? ConnectStart::InProgress : ConnectStart::Failed;
}

bool WaitConnected(SocketHandle s, unsigned ms) {
    timeval limit{static_cast<long>(ms / 1000u), static_cast<long>((ms % 1000u) * 1000u)};
    bool writable = false;
    const int ready = SelectWritable(s, &limit, &writable);
    if (ready == SOCKET_ERROR) {
        NoteWinsockError();
        return false;
    }
    if (ready == 0) {
        t_lastError = EINPROGRESS;
        return false;
    }
    int pending = 0;
    int size = sizeof pending;
    if (::getsockopt(Native(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &size) != 0) {
        NoteWinsockError();
        return false;
    }
    if (pending != 0) {
        t_lastError = win::ErrnoOfWinsockError(pending);
        return false;
    }
    if (!writable) {
        t_lastError = ENOTCONN;
        return false;
    }
    return true;
}

// Winsock's blocking send with SO_SNDTIMEO fails a send whose bytes do not
// all fit in time (WSAETIMEDOUT, nothing counted, maybe some of it queued),
// where Linux hands over what fits and counts it. The seam keeps the Linux
// form: the bytes go out in non-blocking pieces while the socket takes them,
// each wait for room bounded by what is left of the socket's send time-out.
long SendOnce(SocketHandle s, const std::uint8_t* data, std::size_t length) {
    if (!IsEstablished(s)) {
        NoteWinsockError();
        return -1;
    }
    const unsigned limitMs = SendTimeoutOf(s);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    if (!SetSocketNonBlocking(s, true)) return -1;
    std::size_t sent = 0;
    int error = 0;
    while (sent < length) {
        const int n = ::send(Native(s), reinterpret_cast<const char*>(data + sent), ChunkLength(length - sent), 0);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        const int wsa = n == 0 ? WSAEWOULDBLOCK : ::WSAGetLastError();
        if (wsa == WSAEWOULDBLOCK && WaitForRoom(s, deadline, limitMs != 0)) continue;
        error = wsa == WSAEWOULDBLOCK || wsa == WSAETIMEDOUT ? EWOULDBLOCK : win::ErrnoOfWinsockError(wsa);
        break;
    }
    SetSocketNonBlocking(s, false);
    if (sent == 0 && length > 0) {
        t_lastError = error;
        return -1;
    }
    return static_cast<long>(sent);
}

long ReceiveOnce(SocketHandle s, std::uint8_t* data, std::size_t capacity) {
    const int got = ::recv(Native(s), reinterpret_cast<char*>(data), ChunkLength(capacity), 0);
    if (got == SOCKET_ERROR) {
        NoteTransferError();
        return -1;
    }
    return got;
}

void ShutdownBoth(SocketHandle s) { ::shutdown(Native(s), SD_BOTH); }
void CloseSocket(SocketHandle s) { ::closesocket(Native(s)); }

}  // namespace qv::platform
