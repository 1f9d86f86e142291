// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "silent_listener.h"

#include <stdexcept>

#include "qv/testing/loopback_socket.h"

namespace qv::hard::test {

using namespace qv::test;

SilentListener::SilentListener() {
    // A backlog of 0 leaves room for exactly one queued connection.
    listen_ = ListenOnLoopback(INADDR_LOOPBACK, port_, 0);
    if (listen_ == kNoSocket) {
        throw std::runtime_error("silent listener: socket/bind/listen");
    }
}

SilentListener::~SilentListener() {
    if (filler_ != kNoSocket) {
        CloseSocket(filler_);
    }
    CloseSocket(listen_);
}

bool SilentListener::FillBacklog() {
    filler_ = ConnectToLoopback(port_);
    if (filler_ == kNoSocket) {
        return false;
    }
    // The listener turns readable once the connection sits in its queue.
    PollEntry p{listen_, POLLIN, 0};
    return PollSockets(&p, 1, 2000) == 1;
}

}  // namespace qv::hard::test
