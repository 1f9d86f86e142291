// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Multimeter requests (group 1, 5 bytes) and the decoding of one reading:
// sign, decimal exponent, four display digits and unit prefix.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/request.h"

namespace qv::hard::dmm {

inline constexpr std::int32_t kReadingMinReply = 10;

struct Reading {
    double value = 0.0;
    std::int16_t function = 0;
    std::int16_t overRange = 0;
};

Request EncodeSelect(std::uint16_t function);
Request EncodeReadingQuery();
// Factor of a unit prefix byte: 0 nano … 4 mega, any other 1.
double PrefixFactor(std::uint8_t prefix);
Reading DecodeReading(const Reply& reply);

}  // namespace qv::hard::dmm
