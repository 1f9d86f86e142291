// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/update_service_misbehaviour.h"

#include <array>
#include <utility>

namespace qv::sim {

namespace {

// The one table behind both directions of the translation. A new enumerator needs a row here and a
// larger array size; without a row its name cannot be parsed.
constexpr std::array<std::pair<UpdateServiceMisbehaviour, std::string_view>, 9> kNames{{
    {UpdateServiceMisbehaviour::None, "none"},
    {UpdateServiceMisbehaviour::NoKey, "no-key"},
    {UpdateServiceMisbehaviour::Reorder, "reorder"},
    {UpdateServiceMisbehaviour::NotFound, "not-found"},
    {UpdateServiceMisbehaviour::Stall, "stall"},
    {UpdateServiceMisbehaviour::NonHttpUrl, "non-http-url"},
    {UpdateServiceMisbehaviour::Compressed, "compressed"},
    {UpdateServiceMisbehaviour::Redirect, "redirect"},
    {UpdateServiceMisbehaviour::RedirectToHttp, "redirect-to-http"},
}};

}  // namespace

std::string_view MisbehaviourName(UpdateServiceMisbehaviour misbehaviour) {
    for (const auto& [value, name] : kNames) {
        if (value == misbehaviour) return name;
    }
    // Reached only for a value that has no row in the table.
    return "none";
}

// The match is exact, including case: "no-key" gives NoKey, while "No-Key" gives nullopt, which
// the command line reports as an unknown mode.
std::optional<UpdateServiceMisbehaviour> ParseMisbehaviour(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        if (known == name) return value;
    }
    return std::nullopt;
}

}  // namespace qv::sim
