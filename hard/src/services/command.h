// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Runs one command on a device: SendRequest, and for a query one ReadReply
// into a zeroed 64-byte buffer with a least byte count. No retries.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"
#include "services/request.h"

namespace qv::hard {

// Ok when the request went out (also a part of it over TCP), else why not.
Status SendCommand(Device& device, Request& request);
// Ok when the request was sent and at least `minReply` bytes came back;
// ShortReply when fewer did.
Status QueryCommand(Device& device, Request& request, Reply& reply, std::int32_t minReply);
// One more reply of a multi-packet answer, into `reply` (zeroed first).
Status ReadNextReply(Device& device, Reply& reply, std::int32_t minReply);

}  // namespace qv::hard
