// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// "HOST:PORT" as the user writes it, resolved to the IPv4 address the
// library's TCP slots take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::client {

struct TcpTarget {
    std::string text;      // as given, for messages
    std::uint32_t address;  // first octet in the most significant byte
    std::uint16_t port;
};

// Throws RequestError (Field::kTcpTarget) for a malformed text, a bad port or a host name that
// does not resolve to an IPv4 address.
TcpTarget ResolveTcpTarget(std::string_view text);

}  // namespace qv::client
