// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The calendar time in the local time zone, without the shared buffer of
// std::localtime (localtime_r on POSIX, localtime_s on Windows).
#pragma once

#include <ctime>
#include <optional>

namespace qv::portable {

std::optional<std::tm> LocalTime(std::time_t when);

}  // namespace qv::portable
