// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The ways the stand-in update service can misbehave on purpose, so that the
// client's handling of a hostile or broken service can be shown and tested.
#pragma once

#include <optional>
#include <string_view>

namespace qv::sim {

enum class UpdateServiceMisbehaviour {
    None,        // well-formed replies, files served
    NoKey,       // software information without "downloadUrl"
    Reorder,     // "downloadUrl" first, "version" last
    NotFound,    // every file download answers 404
    Stall,       // queries and downloads never answer (until the service stops)
    NonHttpUrl,  // download addresses with the scheme "ftp"
    Compressed,  // replies gzip-compressed for a client that accepts gzip
    Redirect,    // download addresses answer with a redirect to the file (https)
    RedirectToHttp,  // download addresses redirect from https down to plain http
};

// The command-line names: none, no-key, reorder, not-found, stall,
// non-http-url, compressed, redirect, redirect-to-http.
std::string_view MisbehaviourName(UpdateServiceMisbehaviour misbehaviour);
std::optional<UpdateServiceMisbehaviour> ParseMisbehaviour(std::string_view name);

}  // namespace qv::sim
