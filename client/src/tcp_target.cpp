// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/tcp_target.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <charconv>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

// The whole text must be a number from 1 to 65535: "", "80x", "0" and "65536" are refused. The
// second argument is the full target, used only for the error.
std::uint16_t ParsePort(std::string_view text, std::string_view whole) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) {
        throw RequestError(RequestDetails(Field::kTcpTarget, Problem::kBadPort, std::string(whole)));
    }
    return static_cast<std::uint16_t>(value);
}

// Winsock answers no name before its start; the library starts it only when
// it connects, which comes after the name is resolved.
void StartNameResolution() {
#ifdef _WIN32
    // A function-local static runs its initialiser once, even with several threads. A failed start
    // is not reported here; the lookup that follows fails instead.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
#endif
}

// Asks for IPv4 only, which is what makes the cast to sockaddr_in valid, and uses the first
// address found.
std::uint32_t ResolveIpv4(const std::string& host, std::string_view whole) {
    StartNameResolution();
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

// Splits at the last colon. Text with no colon or no host, such as ":80", is malformed, while
// "host:" fails as a bad port. The port is checked first, so a wrong one costs no name lookup.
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
