// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The file of a Unix-domain socket that a server listens on. Only a stale
// socket file (nobody listening) is replaced, and a server removes the file
// when it stops only while the file is still its own, so a second server
// started on the same path can never cut the first one off.
#pragma once

#include <sys/types.h>

#include <string>

namespace qv::sim {

// Which file a path named when it was bound.
struct SocketFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// Makes `path` free for bind: nothing there, or a stale socket (removed).
// False with a reason when a server is listening there, or when the path is
// something other than a socket (left untouched).
bool FreeSocketPath(const std::string& path, std::string* error);

// The identity of the socket file at `path`; false if there is none.
bool IdentifySocketFile(const std::string& path, SocketFileIdentity* identity);

// Removes `path` if it is still the file of that identity.
void RemoveSocketFileIfOwn(const std::string& path, const SocketFileIdentity& identity);

}  // namespace qv::sim
