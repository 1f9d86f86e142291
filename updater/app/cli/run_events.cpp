// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "run_events.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qv::updater {

// Carries each event as one byte through a pipe, so that a signal handler and a worker thread can
// both wake the thread in Wait. If the pipe cannot be made, both descriptors stay -1.
RunEventPipe::RunEventPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFd_ = fds[0];
        writeFd_ = fds[1];
    }
}

RunEventPipe::~RunEventPipe() {
    if (readFd_ >= 0) ::close(readFd_);
    if (writeFd_ >= 0) ::close(writeFd_);
}

void RunEventPipe::Post(RunEvent event) const noexcept {
    // write() may change errno, which the code a signal interrupted may be about to read.
    const int savedErrno = errno;
    const char byte = static_cast<char>(event);
    // A full pipe drops the event instead of blocking the poster.
    [[maybe_unused]] const ssize_t written = ::write(writeFd_, &byte, 1);
    errno = savedErrno;
}

std::optional<RunEvent> RunEventPipe::Wait(int timeoutMs) const {
    pollfd readable{readFd_, POLLIN, 0};
    if (::poll(&readable, 1, timeoutMs) <= 0) return std::nullopt;  // time-out, or EINTR: the caller waits again
    char byte = 0;
    if (::read(readFd_, &byte, 1) != 1) return std::nullopt;
    return static_cast<RunEvent>(byte);
}

}  // namespace qv::updater
