#include "services/command.h"

#include "core/routing.h"

namespace qv::hard {

bool SendCommand(std::uint16_t dev, Request& request) {
    return SendRequest(dev, request.bytes.data(), static_cast<std::uint32_t>(request.length)) > 0;
}

bool QueryCommand(std::uint16_t dev, Request& request, Reply& reply, std::int32_t minReply) {
    if (!SendCommand(dev, request)) return false;
    reply.bytes.fill(0);
    reply.received = ReadReply(dev, reply.bytes.data(), static_cast<std::uint32_t>(reply.bytes.size()));
    return reply.received >= minReply;
}

}  // namespace qv::hard
