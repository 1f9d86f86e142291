// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "winsock_errors.h"

#include <winsock2.h>

#include <cerrno>

namespace qv::platform::win {
namespace {

struct ErrorPair {
    int wsa;
    int error;
    const char* words;  // for a system without a message for the code (wine has few)
};

// One row per Winsock code the transports can meet; the errno side is what
// the POSIX form of the seam reports for the same event.
constexpr ErrorPair kPairs[] = {
    {WSAEINTR, EINTR, "interrupted function call"},
    {WSAEACCES, EACCES, "permission denied"},
    {WSAEINVAL, EINVAL, "invalid argument"},
    {WSAEMFILE, EMFILE, "too many open sockets"},
    {WSAEWOULDBLOCK, EWOULDBLOCK, "resource temporarily unavailable"},
    {WSAEINPROGRESS, EINPROGRESS, "operation now in progress"},
    {WSAEALREADY, EALREADY, "operation already in progress"},
    {WSAENOTSOCK, ENOTSOCK, "socket operation on something that is no socket"},
    {WSAEMSGSIZE, EMSGSIZE, "message too long"},
    {WSAEAFNOSUPPORT, EAFNOSUPPORT, "address family not supported"},
    {WSAEADDRINUSE, EADDRINUSE, "address already in use"},
    {WSAEADDRNOTAVAIL, EADDRNOTAVAIL, "cannot assign the requested address"},
    {WSAENETUNREACH, ENETUNREACH, "network is unreachable"},
    {WSAECONNABORTED, ECONNABORTED, "software caused connection abort"},
    {WSAECONNRESET, ECONNRESET, "connection reset by peer"},
    {WSAENOBUFS, ENOBUFS, "no buffer space available"},
    {WSAENOTCONN, ENOTCONN, "socket is not connected"},
    {WSAESHUTDOWN, EPIPE, "cannot send after socket shutdown"},
    {WSAETIMEDOUT, ETIMEDOUT, "connection timed out"},
    {WSAECONNREFUSED, ECONNREFUSED, "connection refused"},
    {WSAEHOSTUNREACH, EHOSTUNREACH, "no route to host"},
};

}  // namespace

int ErrnoOfWinsockError(int wsaError) {
    for (const ErrorPair& pair : kPairs) {
        if (pair.wsa == wsaError) return pair.error;
    }
    return wsaError;
}

const char* WinsockErrorWords(int wsaError) {
    for (const ErrorPair& pair : kPairs) {
        if (pair.wsa == wsaError) return pair.words;
    }
    return nullptr;
}

int WinsockErrorOfErrno(int error) {
    for (const ErrorPair& pair : kPairs) {
        if (pair.error == error) return pair.wsa;
    }
    return 0;
}

}  // namespace qv::platform::win
