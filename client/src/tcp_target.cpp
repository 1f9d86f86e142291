// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/tcp_target.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

std::uint16_t ParsePort(std::string_view text, std::string_view whole) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) {
        throw RequestError(RequestDetails(Field::kTcpTarget, Problem::kBadPort, std::string(whole)));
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
        throw RequestError(RequestDetails(Field::kTcpTarget, Problem::kUnknownHost, std::string(whole))
                               .About(host)
                               .Because(error != 0 ? ::gai_strerror(error) : "no address"));
    }
    const std::uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return address;
}

}  // namespace

TcpTarget ResolveTcpTarget(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        throw RequestError(RequestDetails(Field::kTcpTarget, Problem::kMalformed, std::string(text)));
    }
    const std::uint16_t port = ParsePort(text.substr(colon + 1), text);
    const std::uint32_t address = ResolveIpv4(std::string(text.substr(0, colon)), text);
    return TcpTarget{std::string(text), address, port};
}

}  // namespace qv::client
