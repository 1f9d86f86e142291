// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "local_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qv/platform/error_text.h"

namespace qv::platform {

// Opens a blocking stream connection to a Unix-domain socket. The path is checked in stages,
// length, existence, then file type, before a socket is made, so that each failure gets its own
// wording in why. The caller owns the returned descriptor.
SocketHandle ConnectLocalSocket(const std::string& path, std::string* why) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly shorter than sun_path, because the copy below includes the terminating zero.
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        *why = "which is no usable socket path";
        return kInvalidSocket;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) {
        *why = std::string("which cannot be found (") + SystemErrorText(errno) + ")";
        return kInvalidSocket;
    }
    if (!S_ISSOCK(info.st_mode)) {
        *why = "which is not a socket";
        return kInvalidSocket;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = std::string("but no socket could be made (") + SystemErrorText(errno) + ")";
        return kInvalidSocket;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Saved first, since close and the string building may overwrite errno.
        const int error = errno;
        ::close(fd);
        *why = error == ECONNREFUSED ? std::string("where nobody is listening")
                                     : std::string("which refuses the connection (") + SystemErrorText(error) + ")";
        // The descriptor is already closed here, so a failed connect leaks nothing.
        return kInvalidSocket;
    }
    return fd;
}

}  // namespace qv::platform
