// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A stand-in for the update web service, for tests and demonstrations: it
// answers the software-information queries for the firmware files it is
// given, serves those files, and answers the reachability probe, over https
// (with the certificate it is given) and plain http, on loopback.
//
//   GET /v1.0/softwares/GetSoftwareInfo?softwareName=NAME   the JSON reply
//   GET /files/FILE                                          a firmware file
//   GET /                                                    200 (the probe)
//
// Every route is served on both ports; download addresses point at https.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qv/sim/update_service_misbehaviour.h"

namespace httplib {
struct Response;
}

namespace qv::sim {

struct UpdateServiceOptions {
    // 0 picks a free port; httpsPort() and httpPort() tell which after Start.
    int httpsPort = 0;
    int httpPort = 0;
    // PEM files of the server's certificate (chain) and private key.
    std::string certFile;
    std::string keyFile;
    // Software name (LYRAARM, LYRAFPGA, LYRAARMAuto) -> firmware file. The
    // version offered is the file's name without its extension.
    std::map<std::string, std::string> firmware;
    UpdateServiceMisbehaviour misbehaviour = UpdateServiceMisbehaviour::None;
    // The host name written into download addresses.
    std::string host = "127.0.0.1";
};

// What the service saw of the last request it was sent, for tests.
struct RecordedRequest {
    std::string target;  // path and query
    // In the order the server library keeps them: grouped by name, not as sent.
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of the first header of that name (any letter case), or "".
    std::string Header(const std::string& name) const;
};

class UpdateServiceStandIn {
public:
    explicit UpdateServiceStandIn(UpdateServiceOptions options);
    ~UpdateServiceStandIn();
    UpdateServiceStandIn(const UpdateServiceStandIn&) = delete;
    UpdateServiceStandIn& operator=(const UpdateServiceStandIn&) = delete;

    // Binds both ports on 127.0.0.1 and starts serving; false with a reason
    // when a certificate, key or port cannot be used. Ignores SIGPIPE for the
    // process: an answer to a client that has left must not end it.
    bool Start(std::string* error);
    // Ends every stalled answer, closes both ports and waits for the threads.
    void Stop();

    int httpsPort() const { return httpsPort_; }
    int httpPort() const { return httpPort_; }
    RecordedRequest LastRequest() const;

private:
    struct Servers;

    void AddRoutes(Servers& servers);
    bool StartServing(std::string* error);
    // A stalled answer: nothing until Stop, then 503 to no one.
    void AnswerAfterStop(httplib::Response& response) const;

    UpdateServiceOptions options_;
    int httpsPort_ = 0;
    int httpPort_ = 0;
    std::unique_ptr<Servers> servers_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lastRequestMutex_;
    RecordedRequest lastRequest_;
};

}  // namespace qv::sim
