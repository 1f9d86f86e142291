// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Serves one simulated instrument over TCP: the 0x55 form of the command
// packets on a plain stream, one request after another. Several connections
// may be open at once (each is served on its own thread); they all reach the
// same instrument, so its state survives a reconnect.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "qv/platform/socket.h"
#include "qv/sim/connection_threads.h"
#include "qv/sim/instrument_host.h"

namespace qv::sim {

class TcpServer {
public:
    // `address` is an IPv4 address to bind; port 0 picks a free port.
    TcpServer(std::shared_ptr<InstrumentHost> host, std::string address, std::uint16_t port);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds, listens and starts serving; false with a reason on failure.
    bool Start(std::string* error);
    // Closes the listening socket and every connection; waits for the
    // threads, which end within a poll interval whatever the clients do.
    void Stop();
    // The port actually bound (after Start).
    std::uint16_t port() const { return port_; }

private:
    void AcceptLoop();
    void ServeConnection(platform::SocketHandle fd);

    std::shared_ptr<InstrumentHost> host_;
    std::string address_;
    std::uint16_t port_;
    platform::SocketHandle listenFd_ = platform::kInvalidSocket;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    ConnectionThreads connectionThreads_;
};

}  // namespace qv::sim
