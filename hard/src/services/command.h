// Runs one command on a slot: SendRequest, and for a query one ReadReply into
// a zeroed 64-byte buffer with a least byte count. No retries.
#pragma once

#include <cstdint>

#include "services/request.h"

namespace qv::hard {

// True when SendRequest reported more than 0.
bool SendCommand(std::uint16_t dev, Request& request);
// True when the request was sent and at least `minReply` bytes came back.
bool QueryCommand(std::uint16_t dev, Request& request, Reply& reply, std::int32_t minReply);

}  // namespace qv::hard
