// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the reading of service replies and to the decimal
// value of the version found, as a hostile or broken update service might.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qv/updater/decimal_value.h"
#include "qv/updater/service_reply.h"

namespace {

using qv::updater::DecimalValue;
using qv::updater::ReadServiceReply;
using qv::updater::ServiceReply;

bool IsCleaned(std::string_view text) {
    for (char c : text) {
        if (c == ' ' || c == '"' || c == '{' || c == '}' || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

// Cleaning only removes and lowers; a reply found illegal carries nothing.
void CheckReply(std::string_view body, const ServiceReply& reply) {
    if (reply.cleaned.size() > body.size() || !IsCleaned(reply.cleaned)) __builtin_trap();
    if (!reply.legal && (!reply.versionText.empty() || !reply.downloadUrl.empty())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const ServiceReply reply = ReadServiceReply(body);
    CheckReply(body, reply);
    // The version becomes a number; the bytes themselves must be safe too.
    static_cast<void>(DecimalValue(reply.versionText));
    static_cast<void>(DecimalValue(body));
    return 0;
}
