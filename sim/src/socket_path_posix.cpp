// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/socket_path.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv::sim {
namespace {

// What a connect to the socket at `path` says about it.
enum class Listener { Live, Stale, Unknown };

// Tries a real connection, because the file alone does not show whether a process still listens on
// it. *error receives the errno, or 0 when connected; a Live result can come with EAGAIN.
Listener ProbeListener(const std::string& path, int* error) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Equal length is refused too, as the copy below includes the terminating zero.
    if (path.size() >= sizeof addr.sun_path) {
        *error = ENAMETOOLONG;
        return Listener::Unknown;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking: a listener whose backlog is full would hold a blocking
    // connect; it answers EAGAIN instead, and is alive all the same.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return Listener::Unknown;
    }
    const int result = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    *error = result == 0 ? 0 : errno;
    ::close(fd);
    if (result == 0 || *error == EAGAIN) return Listener::Live;
    // Refused means that the file is there but nobody listens. Other errors, such as missing
    // permission, prove nothing, so the caller must keep the file.
    if (*error == ECONNREFUSED) return Listener::Stale;
    return Listener::Unknown;
}

}  // namespace

bool FreeSocketPath(const std::string& path, std::string* error) {
    struct stat st{};
    // lstat judges a symbolic link itself, so a dangling link counts as an existing non-socket,
    // not as a free path.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        *error = "cannot use " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISSOCK(st.st_mode)) {
        *error = path + " exists and is not a socket; give another path or remove it";
        return false;
    }
    int probeError = 0;
    switch (ProbeListener(path, &probeError)) {
        case Listener::Live:
            *error = "another program (a qvsim already running?) is serving " + path;
            return false;
        case Listener::Stale:
            // ENOENT means the file vanished after the probe, which leaves the path just as free.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                *error = "cannot replace the stale socket " + path + ": " + std::strerror(errno);
                return false;
            }
            return true;
        case Listener::Unknown:
            break;
    }
    *error = "cannot tell whether " + path + " is in use: " + std::strerror(probeError);
    return false;
}

bool IdentifySocketFile(const std::string& path, SocketFileIdentity* identity) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    identity->device = st.st_dev;
    // An inode number is unique only within its device, so both are needed to recognise the file.
    identity->inode = st.st_ino;
    return true;
}

void RemoveSocketFileIfOwn(const std::string& path, const SocketFileIdentity& identity) {
    SocketFileIdentity now;
    // If another server has since put its own socket at this path, the identity differs and its
    // file stays.
    if (IdentifySocketFile(path, &now) && now.device == identity.device && now.inode == identity.inode) {
        ::unlink(path.c_str());
    }
}

}  // namespace qv::sim
