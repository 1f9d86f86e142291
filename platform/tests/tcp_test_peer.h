// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The far end of a TCP connection for the socket tests, on 127.0.0.1: a
// listener whose accepted peer never sends and never reads, and a port where
// nobody listens. The seam has no listening calls (the libraries only
// connect), so this goes through the tests' own socket calls.
#pragma once

#include <cstdint>

#include "qv/testing/loopback_socket.h"

namespace qv::platform::test {

constexpr std::uint32_t kLoopback = 0x7F000001u;

// A port on 127.0.0.1 the system picks, listened on or (closed again at once,
// so a connect there is refused) not.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening) : socket_(qv::test::ListenOnLoopback(kLoopback, port_, 4)) {
        if (socket_ == qv::test::kNoSocket) port_ = 0;
        if (!listening && socket_ != qv::test::kNoSocket) {
            qv::test::CloseSocket(socket_);
            socket_ = qv::test::kNoSocket;
        }
    }
    ~LoopbackPort() {
        if (accepted_ != qv::test::kNoSocket) qv::test::CloseSocket(accepted_);
        if (socket_ != qv::test::kNoSocket) qv::test::CloseSocket(socket_);
    }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    // 0 when the port could not be set up.
    std::uint16_t port() const { return port_; }

    // Takes the pending connection; the peer then sits silent and never reads.
    bool Accept() {
        accepted_ = qv::test::AcceptConnection(socket_);
        return accepted_ != qv::test::kNoSocket;
    }

private:
    std::uint16_t port_ = 0;
    qv::test::SocketHandle socket_;
    qv::test::SocketHandle accepted_ = qv::test::kNoSocket;
};

}  // namespace qv::platform::test
