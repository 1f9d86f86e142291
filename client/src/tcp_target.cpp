// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "tcp_target.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>

#include "errors.h"

namespace qvctl {
namespace {

std::uint16_t ParsePort(std::string_view text, std::string_view whole) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) {
        throw UsageError("--tcp " + std::string(whole) + ": the port must be a number from 1 to 65535");
    }
    return static_cast<std::uint16_t>(value);
}

std::uint32_t ResolveIpv4(const std::string& host, std::string_view whole) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0 || found == nullptr) {
        throw UsageError("--tcp " + std::string(whole) + ": cannot find the IPv4 address of '" + host +
                         "': " + (error != 0 ? ::gai_strerror(error) : "no address"));
    }
    const std::uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return address;
}

}  // namespace

TcpTarget ResolveTcpTarget(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        throw UsageError("--tcp '" + std::string(text) + "': expected HOST:PORT, e.g. 192.168.1.20:5025");
    }
    const std::uint16_t port = ParsePort(text.substr(colon + 1), text);
    const std::uint32_t address = ResolveIpv4(std::string(text.substr(0, colon)), text);
    return TcpTarget{std::string(text), address, port};
}

}  // namespace qvctl
