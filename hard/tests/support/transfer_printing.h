// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Readable failure messages for statuses and transfers, and the two shapes
// a transfer's expected result takes in the tests.
#pragma once

#include <ostream>

#include "qv/platform/status.h"
#include "transport/transfer.h"

namespace qv::platform {
inline void PrintTo(Status status, std::ostream* os) { *os << StatusText(status); }
}  // namespace qv::platform

namespace qv::hard {

using platform::Status;

inline void PrintTo(const Transfer& t, std::ostream* os) {
    *os << platform::StatusText(t.status) << " with " << t.bytes << " bytes";
}

inline Transfer Moved(std::uint32_t bytes) { return {platform::Status::Ok, bytes}; }
inline Transfer Refused(platform::Status why, std::uint32_t bytes = 0) { return {why, bytes}; }

}  // namespace qv::hard
