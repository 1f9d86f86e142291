// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Stream-socket helpers shared by the simulator's two servers. Every wait is
// cut into slices of kPollMs so that a server notices its stop flag soon,
// whatever its peer does (stops reading, stops sending, or holds a long
// transfer open).
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace qv::sim {

// How often blocked server loops look at their stop flag.
inline constexpr int kPollMs = 50;

// Sends all of `data`; false once the peer has gone or the server stops
// (a peer that never reads would otherwise hold the sender for ever).
// Never raises SIGPIPE.
inline bool SendAll(int fd, const std::uint8_t* data, std::size_t size, const std::atomic<bool>& stopping) {
    while (size > 0) {
        if (stopping) return false;
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, kPollMs);
            continue;
        }
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Sleeps `ms`, or less when the server stops meanwhile.
inline void PauseUnlessStopping(unsigned ms, const std::atomic<bool>& stopping) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kPollMs)));
    }
}

}  // namespace qv::sim
