// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The result of moving bytes to or from an instrument over either road.
#pragma once

#include <cstdint>

#include "qv/platform/status.h"

namespace qv::hard {

struct Transfer {
    platform::Status status = platform::Status::Ok;
    std::uint32_t bytes = 0;  // moved before the transfer ended, whatever its status

    bool ok() const { return status == platform::Status::Ok; }
    bool operator==(const Transfer&) const = default;
    // Ok with at least `wanted` bytes: what an exchange needs of its reply.
    platform::Status Needs(std::uint32_t wanted) const {
        return !ok() ? status : bytes < wanted ? platform::Status::ShortReply : platform::Status::Ok;
    }
};

}  // namespace qv::hard
