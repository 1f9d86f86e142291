// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "silent_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::hard::test {
namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return addr;
}

}  // namespace

SilentListener::SilentListener() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) {
        throw std::runtime_error("silent listener: socket");
    }
    sockaddr_in addr = Loopback(0);
    socklen_t size = sizeof addr;
    // A backlog of 0 leaves room for exactly one queued connection.
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 0) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        ::close(listen_);
        throw std::runtime_error("silent listener: bind/listen");
    }
    port_ = ntohs(addr.sin_port);
}

SilentListener::~SilentListener() {
    if (filler_ >= 0) {
        ::close(filler_);
    }
    ::close(listen_);
}

bool SilentListener::FillBacklog() {
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = Loopback(port_);
    if (filler_ < 0 || ::connect(filler_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        return false;
    }
    // The listener turns readable once the connection sits in its queue.
    pollfd p{listen_, POLLIN, 0};
    return ::poll(&p, 1, 2000) == 1;
}

}  // namespace qv::hard::test
