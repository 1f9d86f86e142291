// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Windows 10 has Unix-domain sockets, wine has not: the simulator bus is
// reached over TCP on Windows, and a path is refused with the form to use.
#include "../sys/local_socket.h"

namespace qv::platform {

SocketHandle ConnectLocalSocket(const std::string&, std::string* why) {
    *why = "a socket path, which Windows programs cannot use: give tcp:HOST:PORT (qvsim --usb-bus tcp:PORT)";
    return kInvalidSocket;
}

}  // namespace qv::platform
