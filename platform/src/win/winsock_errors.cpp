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
};

// One row per Winsock code the transports can meet; the errno side is what
// the POSIX form of the seam reports for the same event.
constexpr ErrorPair kPairs[] = {
    {WSAEINTR, EINTR},
    {WSAEACCES, EACCES},
    {WSAEINVAL, EINVAL},
    {WSAEMFILE, EMFILE},
    {WSAEWOULDBLOCK, EWOULDBLOCK},
    {WSAEINPROGRESS, EINPROGRESS},
    {WSAEALREADY, EALREADY},
    {WSAENOTSOCK, ENOTSOCK},
    {WSAEMSGSIZE, EMSGSIZE},
    {WSAEAFNOSUPPORT, EAFNOSUPPORT},
    {WSAEADDRINUSE, EADDRINUSE},
    {WSAEADDRNOTAVAIL, EADDRNOTAVAIL},
    {WSAENETUNREACH, ENETUNREACH},
    {WSAECONNABORTED, ECONNABORTED},
    {WSAECONNRESET, ECONNRESET},
    {WSAENOBUFS, ENOBUFS},
    {WSAENOTCONN, ENOTCONN},
    {WSAESHUTDOWN, EPIPE},
    {WSAETIMEDOUT, ETIMEDOUT},
    {WSAECONNREFUSED, ECONNREFUSED},
    {WSAEHOSTUNREACH, EHOSTUNREACH},
};

}  // namespace

int ErrnoOfWinsockError(int wsaError) {
    for (const ErrorPair& pair : kPairs) {
        if (pair.wsa == wsaError) return pair.error;
    }
    return wsaError;
}

int WinsockErrorOfErrno(int error) {
    for (const ErrorPair& pair : kPairs) {
        if (pair.error == error) return pair.wsa;
    }
    return 0;
}

}  // namespace qv::platform::win
