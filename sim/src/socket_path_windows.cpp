// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Windows has no Unix-domain sockets a program can rely on (wine refuses
// them outright): the virtual USB bus is served over TCP there, and a socket
// file never comes into being.
#include "qv/sim/socket_path.h"

namespace qv::sim {

bool FreeSocketPath(const std::string& path, std::string* error) {
    *error = "cannot serve " + path + ": Unix-domain sockets are not available on Windows; give --usb-bus tcp:PORT";
    return false;
}

bool IdentifySocketFile(const std::string&, SocketFileIdentity*) { return false; }

void RemoveSocketFileIfOwn(const std::string&, const SocketFileIdentity&) {}

}  // namespace qv::sim
