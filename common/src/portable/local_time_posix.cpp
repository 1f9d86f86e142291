// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/local_time.h"

namespace qv::portable {

std::optional<std::tm> LocalTime(std::time_t when) {
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr) return std::nullopt;
    return local;
}

}  // namespace qv::portable
