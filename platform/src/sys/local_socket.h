// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A client connection to a Unix-domain stream socket, as a handle the socket
// seam's sends and receives take (local_socket.cpp; win/local_socket.cpp
// refuses, Windows programs reach the simulator over TCP).
#pragma once

#include <string>

#include "qv/platform/socket.h"

namespace qv::platform {

// Connects to the socket at `path`, blocking (a local connect is answered at
// once). On failure gives kInvalidSocket and says in `why` what is wrong with
// the path, as words that can follow "PATH, ": "where nobody is listening".
SocketHandle ConnectLocalSocket(const std::string& path, std::string* why);

}  // namespace qv::platform
