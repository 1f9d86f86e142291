// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The decimal value of a text, as the updater reads version numbers out of
// instrument answers, service replies and file names: leading white space
// skipped, an optional sign, the decimal digits that follow, stopping at the
// first other character; no digits give 0. A value beyond the 32-bit range
// saturates at INT32_MAX or INT32_MIN instead of wrapping.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv::updater {

std::int32_t DecimalValue(std::string_view text);

}  // namespace qv::updater
