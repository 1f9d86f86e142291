// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/software_info_reply.h"

#include <nlohmann/json.hpp>

namespace qv::sim {

namespace {

// File names given on the command line need not be valid UTF-8; replacing
// bad bytes keeps the reply writable instead of throwing.
std::string Dump(const nlohmann::ordered_json& reply) {
    return reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string SoftwareInfoReply(const SoftwareInfo& info, UpdateServiceMisbehaviour misbehaviour) {
    // ordered_json writes the members in the order they are added.
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    if (misbehaviour == UpdateServiceMisbehaviour::Reorder) {
        reply["downloadUrl"] = info.downloadUrl;
        reply["softwareName"] = info.softwareName;
        reply["version"] = info.version;
        return Dump(reply);
    }
    reply["version"] = info.version;
    reply["softwareName"] = info.softwareName;
    if (misbehaviour != UpdateServiceMisbehaviour::NoKey) reply["downloadUrl"] = info.downloadUrl;
    return Dump(reply);
}

}  // namespace qv::sim
