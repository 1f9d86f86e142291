// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "sigint_forwarding.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace qv::updater {

namespace {

// Read by the handler: a lock-free atomic is safe to load there.
std::atomic<int> g_interruptPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void ForwardInterrupt(int) {
    const int savedErrno = errno;
    const int fd = g_interruptPipe.load();
    if (fd >= 0) {
        const char byte = static_cast<char>(RunEvent::Interrupted);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

SigintForwarding::SigintForwarding(const RunEventPipe& events) {
    g_interruptPipe.store(events.writeFd());
    struct sigaction action {};
    action.sa_handler = ForwardInterrupt;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a worker blocked in a terminal read keeps waiting, the
    // main thread decides.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previous_);
}

SigintForwarding::~SigintForwarding() {
    ::sigaction(SIGINT, &previous_, nullptr);
    g_interruptPipe.store(-1);
}

}  // namespace qv::updater
