// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The update web service as the workflow reaches it: the reachability probe,
// one software-information query, one file download. The libcurl client
// implements it; tests pass a double.
#pragma once

#include <string>

namespace qv::updater {

enum class GetResult : int {
    Ok = 0,        // the reply was read
    Failed = 1,    // the scheme is neither http nor https, or the transfer failed
    TimedOut = 2,  // the transfer ran out of time
};

class UpdateService {
public:
    virtual ~UpdateService() = default;
    // True when `address` could be opened (any HTTP answer counts).
    virtual bool IsServiceReachable(const std::string& address) = 0;
    // One GET; `reply` is emptied first and holds the body only on Ok.
    virtual GetResult Get(const std::string& address, std::string& reply) = 0;
    // Fetches `address` into the file `path`. True only when the file holds
    // the body of a 200 answer; on false no file is left behind.
    virtual bool Download(const std::string& address, const std::string& path) = 0;
};

}  // namespace qv::updater
