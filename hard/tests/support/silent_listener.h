// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Test support: a TCP listener on 127.0.0.1 that never accepts and never reads.
//
//   qv::hard::test::SilentListener listener;   // ephemeral port
//   listener.FillBacklog();                     // optional, see below
//
// The kernel completes the handshake of the first connection by itself and
// keeps it queued; whatever is sent on it stays unread, so the sender's
// buffers fill up. After FillBacklog() has made that first connection itself,
// the queue is full and the handshake of every later connection stays
// unfinished (its SYN is dropped and retried for minutes).
#pragma once

#include <cstdint>

#include "qv/platform/socket.h"

namespace qv::hard::test {

class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    std::uint16_t port() const { return port_; }
    // Takes the only place in the accept queue; true once it is queued.
    bool FillBacklog();

private:
    platform::SocketHandle listen_ = platform::kInvalidSocket;
    platform::SocketHandle filler_ = platform::kInvalidSocket;
    std::uint16_t port_ = 0;
};

}  // namespace qv::hard::test
