// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/local_time.h"

namespace qv::portable {

std::optional<std::tm> LocalTime(std::time_t when) {
    std::tm local{};
    // The Microsoft argument order: the result first, and 0 for success.
    if (::localtime_s(&local, &when) != 0) return std::nullopt;
    return local;
}

}  // namespace qv::portable
