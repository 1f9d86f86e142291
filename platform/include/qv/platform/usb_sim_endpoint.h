// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where the simulator's virtual USB bus is served: a Unix-domain socket at a
// path, or a TCP port (for Windows, which has no Unix-domain sockets to offer
// a program under wine). Both the library (QV_USB_SIM) and qvsim (--usb-bus)
// read the same forms, so neither can accept what the other refuses:
//
//   PATH              a Unix-domain socket (any text not starting with "tcp:")
//   tcp:HOST:PORT     TCP; HOST an IPv4 address in dots or "localhost"
//   tcp:PORT          TCP on 127.0.0.1 (qvsim: PORT 0 picks a free port)
//
// Header-only, as usb_sim_protocol.h: the simulator links no platform code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv::platform::usbsim {

inline constexpr const char* kTcpPrefix = "tcp:";

struct BusEndpoint {
    bool tcp = false;
    std::string path;                  // the socket path (tcp false)
    std::uint32_t address = 0;         // first octet in the most significant byte (tcp true)
    std::uint16_t port = 0;

    // The endpoint in the form QV_USB_SIM takes.
    std::string Text() const {
        if (!tcp) return path;
        std::string text = kTcpPrefix;
        for (int i = 0; i < 4; ++i) {
            text += std::to_string((address >> (24 - 8 * i)) & 0xFFu);
            text += i < 3 ? "." : ":";
        }
        return text + std::to_string(port);
    }
};

namespace detail {

// A decimal number of at most `maxDigits` digits, no sign, no spaces.
inline std::optional<unsigned long> Decimal(const std::string& text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

inline std::optional<std::uint32_t> Ipv4(const std::string& host) {
    if (host == "localhost") return 0x7F000001u;
    std::uint32_t address = 0;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = i < 3 ? host.find('.', start) : host.size();
        if (dot == std::string::npos) return std::nullopt;
        const auto octet = Decimal(host.substr(start, dot - start), 3);
        if (!octet || *octet > 255) return std::nullopt;
        address = (address << 8) | static_cast<std::uint32_t>(*octet);
        start = dot + 1;
    }
    return address;
}

}  // namespace detail

// Reads one of the forms above; nullopt for a "tcp:" form that is not right,
// with the reason in `error` as words that follow the text ("has no port
// ..."). `portZeroAllowed` is for the server, which may be asked to pick a
// port; a client needs the port it was given. A path is taken as it is: the
// socket's connect or bind judges it.
inline std::optional<BusEndpoint> ParseBusEndpoint(const std::string& text, bool portZeroAllowed, std::string* error) {
    BusEndpoint endpoint;
    if (text.rfind(kTcpPrefix, 0) != 0) {
        endpoint.path = text;
        return endpoint;
    }
    const std::string rest = text.substr(std::string(kTcpPrefix).size());
    const std::size_t colon = rest.rfind(':');
    const std::string host = colon == std::string::npos ? "127.0.0.1" : rest.substr(0, colon);
    const std::string portText = colon == std::string::npos ? rest : rest.substr(colon + 1);
    const auto port = detail::Decimal(portText, 5);
    const unsigned long lowest = portZeroAllowed ? 0 : 1;
    if (!port || *port < lowest || *port > 65535) {
        *error = "has no port " + std::to_string(lowest) + "..65535 at its end (tcp:HOST:PORT or tcp:PORT)";
        return std::nullopt;
    }
    const auto address = detail::Ipv4(host);
    if (!address) {
        *error = "has no IPv4 address before the port (four numbers with dots, like 127.0.0.1, or localhost)";
        return std::nullopt;
    }
    endpoint.tcp = true;
    endpoint.address = *address;
    endpoint.port = static_cast<std::uint16_t>(*port);
    return endpoint;
}

}  // namespace qv::platform::usbsim
