// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The body of the stand-in's answer to a software-information query: a JSON
// object naming the newest version of one firmware component and where to
// fetch it. Normally "version" comes first and "downloadUrl" last, the order
// in which a reader that only strips the text can still find both.
#pragma once

#include <string>

#include "qv/sim/update_service_misbehaviour.h"

namespace qv::sim {

struct SoftwareInfo {
    std::string softwareName;  // e.g. LYRAARM
    std::string version;       // the file's name without extension
    std::string downloadUrl;
};

// NoKey leaves "downloadUrl" out and Reorder reverses the members; every
// other misbehaviour gives the normal body.
std::string SoftwareInfoReply(const SoftwareInfo& info, UpdateServiceMisbehaviour misbehaviour);

}  // namespace qv::sim
