// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The update service client over libcurl.
//
// Every request carries the user agent and the four request headers of the
// service, follows up to 5 redirects (within http and https, never from https
// down to http), honours the usual proxy environment variables (http_proxy,
// https_proxy, no_proxy) and is bounded in time (a transfer stalled for 30 s
// ends as a time-out before its overall limit). Only http and https
// addresses are fetched. https is verified in full (chain and host name);
// `caFile` replaces the system's trusted CAs when given, it never turns
// verification off.
//
// Get keeps the reply as UTF-8 (the text encoding of the system). The query
// announces "Accept-Encoding: gzip, deflate", and a reply compressed that way
// is decoded before it is read. Each piece of the body counts up to its first
// zero byte; a body beyond 1 MiB is a failure.
// Download writes into PATH.part and renames it to PATH only after a complete
// 200 answer; on failure the partial file is removed and an existing PATH is
// left as it was. Files beyond 64 MiB are refused.
// One client serves one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qv/updater/update_service.h"

namespace qv::updater {

struct CurlServiceOptions {
    // PEM file of trusted CAs in place of the system's; empty: the system's.
    std::string caFile;
    // Limits of one transfer, in milliseconds.
    long connectTimeoutMs = 10000;
    long queryTimeoutMs = 30000;
    long downloadTimeoutMs = 300000;
    // Called on the downloading thread as a download's bytes arrive: bytes
    // received so far and the announced total (0 while unknown). Empty: none.
    std::function<void(std::uint64_t received, std::uint64_t total)> downloadProgress;
};

class CurlUpdateService final : public UpdateService {
public:
    explicit CurlUpdateService(CurlServiceOptions options = {});
    ~CurlUpdateService() override;

    bool IsServiceReachable(const std::string& address) override;
    GetResult Get(const std::string& address, std::string& reply) override;
    bool Download(const std::string& address, const std::string& path) override;

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace qv::updater
