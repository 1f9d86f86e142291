// Blocking stream-socket helpers shared by the simulator's two servers.
#pragma once

#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace qv::sim {

// How often blocked server loops look at their stop flag.
inline constexpr int kPollMs = 50;

// Sends all of `data`; false once the peer has gone. Never raises SIGPIPE.
inline bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace qv::sim
