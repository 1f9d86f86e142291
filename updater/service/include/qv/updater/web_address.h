// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Whether an address may be fetched at all, as libcurl's URL parser reads
// it: only http and https addresses with a host are.
#pragma once

#include <optional>
#include <string>

namespace qv::updater {

struct WebAddressParts {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // as the parser gives it (an IPv6 address in brackets)
    std::string port;    // empty when the address names none
};

// The parts of `address` when it parses as a URL with a host whose scheme
// is http or https (in any letter case); nullopt otherwise (a space in the
// host, no host, another scheme, no scheme at all).
std::optional<WebAddressParts> ParseWebAddress(const std::string& address);

inline bool IsWebAddress(const std::string& address) { return ParseWebAddress(address).has_value(); }

}  // namespace qv::updater
