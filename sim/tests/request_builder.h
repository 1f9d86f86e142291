// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Request packets for the simulator's tests, spelled out byte by byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "qv/sim/instrument.h"

namespace qv::sim::test {

// A request of `size` bytes: length byte = size, then group, direction, code,
// and the given parameter bytes from byte 5.
inline std::vector<std::uint8_t> Req(std::uint8_t group, std::uint8_t direction, std::uint8_t code,
                                     std::initializer_list<std::uint8_t> params = {}, std::size_t size = 10,
                                     std::uint8_t start = 0) {
    std::vector<std::uint8_t> r(std::max<std::size_t>(size, 5 + params.size()), 0);
    r[0] = start;
    r[1] = static_cast<std::uint8_t>(size);
    r[2] = group;
    r[3] = direction;
    r[4] = code;
    std::size_t i = 5;
    for (std::uint8_t p : params) r[i++] = p;
    r.resize(size);  // a request may be cut short on purpose
    return r;
}

inline Outcome Send(Instrument& m, const std::vector<std::uint8_t>& r, Transport t = Transport::Usb) {
    return m.Handle(r.data(), r.size(), t);
}

// The reply to a query; empty when none came.
inline std::vector<std::uint8_t> Ask(Instrument& m, const std::vector<std::uint8_t>& r, Transport t = Transport::Usb) {
    auto o = Send(m, r, t);
    return o.reply ? *o.reply : std::vector<std::uint8_t>{};
}

inline std::string TextAt(const std::vector<std::uint8_t>& reply, std::size_t at) {
    std::string s;
    for (std::size_t i = at; i < reply.size() && reply[i] != 0; ++i) s += static_cast<char>(reply[i]);
    return s;
}

}  // namespace qv::sim::test
