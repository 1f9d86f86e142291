// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The far end of a TCP connection for the socket tests, on 127.0.0.1: a
// listener whose accepted peers never send and never read, and a port where
// nobody listens. The seam has no listening calls (the libraries only
// connect), so this speaks the system's sockets itself.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>

namespace qv::platform::test {

#ifdef _WIN32
using PeerSocket = SOCKET;
inline constexpr PeerSocket kNoPeer = INVALID_SOCKET;
inline void ClosePeer(PeerSocket s) { ::closesocket(s); }
using AddressLength = int;
// The seam starts Winsock with its first socket; the peer may come first.
inline void StartSockets() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}
#else
using PeerSocket = int;
inline constexpr PeerSocket kNoPeer = -1;
inline void ClosePeer(PeerSocket s) { ::close(s); }
using AddressLength = socklen_t;
inline void StartSockets() {}
#endif

constexpr std::uint32_t kLoopback = 0x7F000001u;

// A socket bound to 127.0.0.1 on a port the system picks; listening or not.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening) {
        StartSockets();
        socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(kLoopback);
        AddressLength length = sizeof addr;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            (listening && ::listen(socket_, 4) != 0) ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackPort() {
        if (accepted_ != kNoPeer) ClosePeer(accepted_);
        ClosePeer(socket_);
    }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    // 0 when the port could not be set up.
    std::uint16_t port() const { return port_; }

    // Takes the pending connection; the peer then sits silent and never reads.
    bool Accept() {
        accepted_ = ::accept(socket_, nullptr, nullptr);
        return accepted_ != kNoPeer;
    }

private:
    PeerSocket socket_ = kNoPeer;
    PeerSocket accepted_ = kNoPeer;
    std::uint16_t port_ = 0;
};

}  // namespace qv::platform::test
