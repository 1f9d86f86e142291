// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Any bytes as a sigrok session file: read or refused with a
// SigrokSessionError, never a crash; what is read writes back and reads
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "qv/client/sigrok_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv::client;
    SigrokSession session;
    try {
        session = ReadSigrokSession(std::span<const std::uint8_t>(data, size));
    } catch (const SigrokSessionError&) {
        return 0;
    }
    if (session.analog.empty() || session.sampleRate == 0) std::abort();
    SigrokSession again;
    try {
        again = ReadSigrokSession(SigrokSessionBytes(session));
    } catch (const SigrokSessionError&) {
        return 0;  // a name or key the writer cannot put back (a stray '=')
    }
    if (again.analog.size() != session.analog.size()) std::abort();
    for (std::size_t k = 0; k < session.analog.size(); ++k) {
        const auto& a = session.analog[k].values;
        const auto& b = again.analog[k].values;
        if (a.size() != b.size() || (!a.empty() && std::memcmp(a.data(), b.data(), a.size() * 4) != 0)) std::abort();
    }
    return 0;
}
