// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/command.h"

#include "core/routing.h"

namespace qv::hard {

Status SendCommand(Device& device, Request& request) {
    return SendRequest(device, request.bytes.data(), static_cast<std::uint32_t>(request.length)).status;
}

Status ReadNextReply(Device& device, Reply& reply, std::int32_t minReply) {
    reply.bytes.fill(0);
    const Transfer got = ReadReply(device, reply.bytes.data(), static_cast<std::uint32_t>(reply.bytes.size()));
    reply.received = static_cast<std::int32_t>(got.bytes);
    return ReplyNeeds(device, got, static_cast<std::uint32_t>(minReply));
}

Status QueryCommand(Device& device, Request& request, Reply& reply, std::int32_t minReply) {
    if (const Status sent = SendCommand(device, request); sent != Status::Ok) return sent;
    return ReadNextReply(device, reply, minReply);
}

}  // namespace qv::hard
