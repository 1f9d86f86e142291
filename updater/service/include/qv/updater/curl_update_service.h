// The update service client over libcurl.
//
// Every request carries the user agent and the four request headers of the
// service, follows no redirects to other schemes, honours the usual proxy
// environment variables (http_proxy, https_proxy, no_proxy) and is bounded in
// time. https is verified in full (chain and host name); `caFile` replaces the
// system's trusted CAs when given, it never turns verification off.
#pragma once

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
