// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/update_service_stand_in.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "qv/sim/software_info_reply.h"

namespace qv::sim {

namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr char kQueryPath[] = "/v1.0/softwares/GetSoftwareInfo";
// The single group captures the file name, which the handlers read as matches[1]. It admits no
// slash, so just one path segment matches.
constexpr char kFilesPattern[] = R"(/files/([^/]+))";
// Query replies give such addresses in the two redirect modes; the route itself is present in
// every mode.
constexpr char kMovedPattern[] = R"(/moved/([^/]+))";
// Also bounds how long a stalled answer lingers once Stop has been called.
constexpr auto kStallPollInterval = std::chrono::milliseconds(20);
constexpr auto kStartLimit = std::chrono::seconds(5);
// Short, so that Stop never waits long for an idle keep-alive connection.
constexpr time_t kKeepAliveSeconds = 1;
constexpr time_t kReadTimeoutSeconds = 2;
// The client announces gzip but reads replies as they arrive. The server
// library compresses text/* and a few other types when asked, application/json
// only under that exact name: the charset parameter keeps the replies plain.
constexpr char kJsonType[] = "application/json; charset=utf-8";
// ... and this one it compresses.
constexpr char kCompressibleJsonType[] = "application/json";

// The casts are needed because tolower is undefined for negative values, which a plain char can
// hold for bytes above 127.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// For "/tmp/2021010101.dfu" FileName gives "2021010101.dfu" and Version gives "2021010101". Only
// the last extension goes: "a.b.dfu" has the version "a.b".
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
std::string Version(const std::string& path) { return std::filesystem::path(path).stem().string(); }

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An answer written to a client that has already left must not end the
// process with SIGPIPE (TLS writes go through plain write()).
void IgnoreBrokenPipes() {
    // The signal's disposition belongs to the whole process, so setting it once serves every
    // instance.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Binds `port` (0: any free port); the port bound, or -1.
int Bind(httplib::Server& server, int port) {
    // Both branches report failure as -1, so the caller can test for a negative port.
    if (port == 0) return server.bind_to_any_port(kLoopback);
    return server.bind_to_port(kLoopback, port) ? port : -1;
}

}  // namespace

// A header that is absent and one that is present but empty both give "".
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (EqualIgnoringCase(key, name)) return value;
    }
    return {};
}

// Defined here so that the header can do with a forward declaration from the server library.
// Constructing it loads the certificate and key; StartServing then asks whether that worked.
struct UpdateServiceStandIn::Servers {
    Servers(const std::string& certFile, const std::string& keyFile)
        : https(certFile.c_str(), keyFile.c_str()) {}

    // One server and the thread that runs its accept loop.
    struct Running {
        std::thread thread;
        // Atomic because the server's thread sets it while Stop polls it from another.
        std::atomic<bool> finished{false};
    };

    httplib::SSLServer https;
    httplib::Server http;
    Running httpsRun;
    Running httpRun;
};

UpdateServiceStandIn::UpdateServiceStandIn(UpdateServiceOptions options) : options_(std::move(options)) {}

// Threads have to be joined before their objects go, since destroying a joinable std::thread ends
// the process.
UpdateServiceStandIn::~UpdateServiceStandIn() { Stop(); }

bool UpdateServiceStandIn::Start(std::string* error) {
    // A non-null servers_ means started. Stop resets it, after which Start may be called again.
    if (servers_) {
        *error = "already started";
        return false;
    }
    IgnoreBrokenPipes();
    // Has to be cleared before serving begins: after an earlier Stop it is still true, and stalled
    // answers would return at once.
    stopping_ = false;
    if (StartServing(error)) return true;
    // A failed start can leave the servers built, a port bound or threads running. Stop copes with
    // each of these stages and frees them.
    Stop();
    return false;
}

bool UpdateServiceStandIn::StartServing(std::string* error) {
    servers_ = std::make_unique<Servers>(options_.certFile, options_.keyFile);
    if (!servers_->https.is_valid()) {
        *error = "cannot use the certificate '" + options_.certFile + "' with the key '" + options_.keyFile + "'";
        return false;
    }
    // Routes are added before the threads start, so the handler tables do not change while
    // requests are being served.
    AddRoutes(*servers_);
    // Binding before serving makes the port numbers known before the first request, and the query
    // handler writes httpsPort_ into its download addresses.
    httpsPort_ = Bind(servers_->https, options_.httpsPort);
    httpPort_ = Bind(servers_->http, options_.httpPort);
    // Both ports have been tried by now. When both fail, the message names https.
    if (httpsPort_ < 0 || httpPort_ < 0) {
        *error = "cannot bind the " + std::string(httpsPort_ < 0 ? "https" : "http") + " port";
        return false;
    }
    // The thread keeps references into *servers_, which stay valid because Stop joins both threads
    // before it resets the pointer.
    auto serve = [](httplib::Server& server, Servers::Running& run) {
        run.thread = std::thread([&server, &run] {
            // Blocks for as long as the server runs, so finished becomes true only after the
            // accept loop has ended.
            server.listen_after_bind();
            run.finished = true;
        });
    };
    serve(servers_->https, servers_->httpsRun);
    serve(servers_->http, servers_->httpRun);

    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // Start returns only when both servers accept connections, so a client may connect straight
    // away. If listening fails, is_running stays false and the time limit ends the wait.
    while (!(servers_->https.is_running() && servers_->http.is_running())) {
        if (std::chrono::steady_clock::now() > deadline) {
            *error = "the servers did not start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void UpdateServiceStandIn::Stop() {
    if (!servers_) return;
    // Has to come before the servers are stopped: a server waits for its handlers when it ends,
    // and a stalled handler returns only once this flag is set.
    stopping_ = true;
    // stop() is lost when it comes before the accept loop has begun, so it is
    // repeated until the loop has ended.
    auto end = [](httplib::Server& server, Servers::Running& run) {
        // There is no thread when the start failed at the certificate or at a port.
        if (!run.thread.joinable()) return;
        while (!run.finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.thread.join();
    };
    end(servers_->https, servers_->httpsRun);
    end(servers_->http, servers_->httpRun);
    servers_.reset();
}

RecordedRequest UpdateServiceStandIn::LastRequest() const {
    // Requests are recorded on server threads, so the copy is made under the same lock.
    std::lock_guard<std::mutex> lock(lastRequestMutex_);
    return lastRequest_;
}

// Holds one of the server's worker threads for the whole wait, as the handler does not return
// until stopping_ is set.
void UpdateServiceStandIn::AnswerAfterStop(httplib::Response& response) const {
    while (!stopping_) std::this_thread::sleep_for(kStallPollInterval);
    response.status = 503;
}

// The handlers are local lambdas, but the servers store copies of them. These capture this, so the
// object has to outlive the servers, which its destructor ensures.
void UpdateServiceStandIn::AddRoutes(Servers& servers) {
    const auto record = [this](const httplib::Request& request, httplib::Response&) {
        // The copy is built before the lock is taken, so the lock covers just the move.
        RecordedRequest seen{request.target, {request.headers.begin(), request.headers.end()}};
        std::lock_guard<std::mutex> lock(lastRequestMutex_);
        lastRequest_ = std::move(seen);
        // Unhandled lets normal routing go on. As this runs ahead of routing, requests that match
        // no route are recorded too.
        return httplib::Server::HandlerResponse::Unhandled;
    };
    const auto answerQuery = [this](const httplib::Request& request, httplib::Response& response) {
        if (options_.misbehaviour == UpdateServiceMisbehaviour::Stall) return AnswerAfterStop(response);
        const std::string name = request.get_param_value("softwareName");
        // A query without softwareName yields an empty name and gets the same 404 as an unknown
        // one.
        const auto entry = options_.firmware.find(name);
        if (entry == options_.firmware.end()) {
            response.status = 404;
            response.set_content(R"({"error":"unknown software"})", kJsonType);
            return;
        }
        const std::string scheme = options_.misbehaviour == UpdateServiceMisbehaviour::NonHttpUrl ? "ftp" : "https";
        const bool redirected = options_.misbehaviour == UpdateServiceMisbehaviour::Redirect ||
                                options_.misbehaviour == UpdateServiceMisbehaviour::RedirectToHttp;
        const SoftwareInfo info{name, Version(entry->second),
                                scheme + "://" + options_.host + ":" + std::to_string(httpsPort_) +
                                    (redirected ? "/moved/" : "/files/") + FileName(entry->second)};
        const bool compressed = options_.misbehaviour == UpdateServiceMisbehaviour::Compressed;
        response.set_content(SoftwareInfoReply(info, options_.misbehaviour),
                             compressed ? kCompressibleJsonType : kJsonType);
    };
    // The name is not checked here. An unknown one is redirected like any other and gets its 404
    // from the download route.
    const auto answerMoved = [this](const httplib::Request& request, httplib::Response& response) {
        const bool toHttp = options_.misbehaviour == UpdateServiceMisbehaviour::RedirectToHttp;
        const std::string base = toHttp ? "http://" + options_.host + ":" + std::to_string(httpPort_)
                                        : "https://" + options_.host + ":" + std::to_string(httpsPort_);
        response.set_redirect(base + "/files/" + request.matches[1].str());
    };
    const auto answerDownload = [this](const httplib::Request& request, httplib::Response& response) {
        if (options_.misbehaviour == UpdateServiceMisbehaviour::Stall) return AnswerAfterStop(response);
        // 404 is the starting point, replaced only once a file has been matched and read.
        response.status = 404;
        if (options_.misbehaviour == UpdateServiceMisbehaviour::NotFound) return;
        // Only the files the service was given are reachable, whatever the path says.
        for (const auto& [name, path] : options_.firmware) {
            std::string bytes;
            // The names are compared first, so only a matching file is opened. It is read afresh
            // for each request, so a change on disk shows in the next download. A file that cannot
            // be read is passed over and, with no other match, ends as 404.
            if (FileName(path) != request.matches[1].str() || !ReadWholeFile(path, &bytes)) continue;
            response.status = 200;
            response.set_content(bytes, "application/octet-stream");
            return;
        }
    };
    const auto answerProbe = [](const httplib::Request&, httplib::Response& response) {
        response.set_content("update service stand-in\n", "text/plain");
    };

    // The cast gives the list a single element type; the https server derives from the plain one,
    // so the same setup serves both.
    for (httplib::Server* server : {static_cast<httplib::Server*>(&servers.https), &servers.http}) {
        server->set_keep_alive_timeout(kKeepAliveSeconds);
        server->set_read_timeout(kReadTimeoutSeconds);
        server->set_pre_routing_handler(record);
        server->Get(kQueryPath, answerQuery);
        server->Get(kFilesPattern, answerDownload);
        server->Get(kMovedPattern, answerMoved);
        server->Get("/", answerProbe);
    }
}

}  // namespace qv::sim
