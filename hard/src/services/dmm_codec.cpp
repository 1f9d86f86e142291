// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/dmm_codec.h"

#include "qv/common/power_of_ten.h"

namespace qv::hard::dmm {

namespace {

constexpr std::size_t kSignOffset = 5;
constexpr std::size_t kExponentOffset = 6;
constexpr std::size_t kDigitsOffset = 7;
constexpr std::size_t kPrefixOffset = 11;

}  // namespace

Request EncodeSelect(std::uint16_t function) {
    // The function number takes the place of the command code.
    return MakeRequest(wire::kGroupDmm, wire::kDirectionSet, static_cast<std::uint8_t>(function),
                       wire::dmm::kRequestLength);
}

Request EncodeReadingQuery() {
    return MakeRequest(wire::kGroupDmm, wire::kDirectionQuery, wire::dmm::kReading,
                       wire::dmm::kRequestLength);
}

double PrefixFactor(std::uint8_t prefix) {
    switch (prefix) {
        case 0: return 1e-9;
        case 1: return 1e-6;
        case 2: return 1e-3;
        case 3: return 1e3;
        case 4: return 1e6;
        default: return 1.0;
    }
}

Reading DecodeReading(const Reply& reply) {
    const auto& b = reply.bytes;
    Reading out;
    out.function = b[wire::kReplyCodeOffset];

    int digits[4];
    out.overRange = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t d = b[kDigitsOffset + i];
        if (d > 9) out.overRange = 1;  // a display symbol, not a digit
        digits[i] = d <= 9 ? d : 0;
    }
    const int number = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];

    const int e = static_cast<std::int8_t>(b[kExponentOffset]);
    double scale = 1.0 / qv::common::power_of_ten(e);
    scale = scale * PrefixFactor(b[kPrefixOffset]);
    const double sign = b[kSignOffset] != 0 ? -1.0 : 1.0;
    out.value = sign * number * scale;
    return out;
}

}  // namespace qv::hard::dmm
