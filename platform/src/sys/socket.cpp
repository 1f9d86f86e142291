// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace qv::platform {
namespace {

// Wraps POSIX IPv4 TCP sockets in calls that report failure by return value and keep the error
// code per thread. A non-blocking connection goes through SetSocketNonBlocking, StartConnect and,
// when that reports InProgress, WaitConnected, before SendOnce is used. Successful calls leave the
// stored code alone, so LastSocketError means something only right after a failure.
thread_local int t_lastError = 0;

void NoteErrno() { t_lastError = errno; }

// Splits the time into seconds and microseconds: 2500 ms becomes 2 s and 500000 us. Zero gives an
// all-zero timeval, which the socket options take as no time limit.
bool SetTimeoutOption(SocketHandle s, int option, unsigned ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms / 1000u);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000u) * 1000u);
    if (::setsockopt(s, SOL_SOCKET, option, &tv, sizeof tv) != 0) {
        NoteErrno();
        return false;
    }
    return true;
}

// Only an established connection (or one the peer has begun to close) has a
// peer name; a handshake under way or a failed one has none (ENOTCONN).
bool IsEstablished(SocketHandle s) {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    return ::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

}  // namespace

int LastSocketError() { return t_lastError; }

bool IsWouldBlock(int error) {
    // Besides the would-block codes this takes the two a non-blocking connect gives while its
    // handshake is still running.
    return error == EINPROGRESS || error == EWOULDBLOCK || error == EAGAIN || error == EALREADY;
}

SocketHandle CreateTcpSocket() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) {
        NoteErrno();
        return kInvalidSocket;
    }
    return s;
}

bool SetSocketReceiveTimeout(SocketHandle s, unsigned ms) { return SetTimeoutOption(s, SO_RCVTIMEO, ms); }
bool SetSocketSendTimeout(SocketHandle s, unsigned ms) { return SetTimeoutOption(s, SO_SNDTIMEO, ms); }

bool SetSocketNonBlocking(SocketHandle s, bool nonBlocking) {
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0) {
        NoteErrno();
        return false;
    }
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(s, F_SETFL, wanted) != 0) {
        NoteErrno();
        return false;
    }
    return true;
}

bool SetSocketNoDelay(SocketHandle s) {
    int one = 1;
    if (::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
        NoteErrno();
        return false;
    }
    return true;
}

ConnectStart StartConnect(SocketHandle s, std::uint32_t address, std::uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return ConnectStart::Connected;
    }
    NoteErrno();
    return IsWouldBlock(t_lastError) ? ConnectStart::InProgress : ConnectStart::Failed;
}

bool WaitConnected(SocketHandle s, unsigned ms) {
    pollfd p{s, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, static_cast<int>(ms));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        NoteErrno();
        return false;
    }
    if (ready == 0) {
        // A timeout sets no errno, so the code for a handshake still under way is stored, which
        // IsWouldBlock accepts.
        t_lastError = EINPROGRESS;
        return false;
    }
    // Poll also wakes for a failed handshake; SO_ERROR tells how it ended, and reading it clears
    // it.
    int pending = 0;
    socklen_t size = sizeof pending;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &pending, &size) != 0) {
        NoteErrno();
        return false;
    }
    if (pending != 0) {
        t_lastError = pending;
        return false;
    }
    // Woken without a pending error yet not writable, for instance by a hang-up alone: there is no
    // connection to use.
    if ((p.revents & POLLOUT) == 0) {
        t_lastError = ENOTCONN;
        return false;
    }
    return true;
}

long SendOnce(SocketHandle s, const std::uint8_t* data, std::size_t length) {
    if (!IsEstablished(s)) {
        NoteErrno();
        return -1;
    }
    ssize_t sent;
    do {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process. The count sent may be less than length, so the caller sends
        // the rest.
        sent = ::send(s, data, length, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        NoteErrno();
        return -1;
    }
    return static_cast<long>(sent);
}

// Returns 0 when the peer has closed its side, -1 on error, and otherwise the bytes at hand, which
// may be fewer than capacity.
long ReceiveOnce(SocketHandle s, std::uint8_t* data, std::size_t capacity) {
    ssize_t got;
    do {
        got = ::recv(s, data, capacity, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        NoteErrno();
        return -1;
    }
    return static_cast<long>(got);
}

void ShutdownBoth(SocketHandle s) { ::shutdown(s, SHUT_RDWR); }
void CloseSocket(SocketHandle s) { ::close(s); }

}  // namespace qv::platform
