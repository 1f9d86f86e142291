// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Winsock's error codes and the errno values the socket seam reports, in both
// directions: callers above the seam compare errno names on every system, and
// the error texts come from the system's own table of Winsock messages.
#pragma once

namespace qv::platform::win {

// The errno value of a WSAGetLastError() code; a code without one comes
// back unchanged (it is above every errno value, so it cannot be mistaken).
int ErrnoOfWinsockError(int wsaError);

// The Winsock code of an errno value the seam reports, or 0 when the value
// is no socket error.
int WinsockErrorOfErrno(int error);

// Our own words for a Winsock code, for when the system has no message for
// it; null for a code of no row.
const char* WinsockErrorWords(int wsaError);

}  // namespace qv::platform::win
