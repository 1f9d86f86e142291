// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/updater/curl_update_service.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "curl_handles.h"
#include "file_sink.h"
#include "qv/platform/debug_output.h"
#include "reply_collector.h"
#include "transfer_setup.h"
#include "qv/updater/web_address.h"

namespace qv::updater {

namespace {

using platform::DebugPrintf;

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";
constexpr char kQueryEncodings[] = "gzip, deflate";
// The replies are short and read in pieces of this size, as the service
// has always been read.
constexpr long kReplyPieceBytes = 1024;
constexpr char kNoCache[] = "Cache-Control: no-cache";
constexpr char kNoCacheHttp10[] = "Pragma: no-cache";
// mkostemp replaces the X with a fresh name.
constexpr char kPartialPattern[] = ".part-XXXXXX";

// The service's request headers, in the order it has always received them.
// The announced encodings are also asked of libcurl (kQueryEncodings), which
// then decodes a compressed reply and keeps this header as the one sent.
const std::initializer_list<const char*> kQueryHeaders = {
    "Accept: *,*/*",
    "Accept-Language: zh-cn",
    "Content-Type: application/x-www-form-urlencoded",
    "Accept-Encoding: gzip, deflate",
    kNoCache,
    kNoCacheHttp10,
};
const std::initializer_list<const char*> kDownloadHeaders = {kNoCache, kNoCacheHttp10};

CurlHeaderList MakeHeaderList(std::initializer_list<const char*> lines) {
    curl_slist* list = nullptr;
    for (const char* line : lines) {
        curl_slist* longer = curl_slist_append(list, line);
        if (longer == nullptr) {
            curl_slist_free_all(list);
            return nullptr;
        }
        list = longer;
    }
    return CurlHeaderList(list);
}

// The probe wants the status line and headers only.
std::size_t StopAtFirstBodyByte(char*, std::size_t, std::size_t, void*) { return 0; }

long ResponseCode(CURL* handle) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool RefuseNonWebAddress(const std::string& address, const char* what) {
    if (IsWebAddress(address)) return false;
    DebugPrintf("update service: %s refused, not an http or https address: %s", what, address.c_str());
    return true;
}

// A server that took the connection and then hung up or answered in another
// protocol (an https-only port asked in plain http, as the default probe of a
// service on its own port does) is there all the same.
bool TookTheConnection(CURLcode result) {
    // CURLE_UNSUPPORTED_PROTOCOL is libcurl's answer to bytes without an HTTP
    // status line (HTTP/0.9, which it does not take), such as a TLS alert.
    return result == CURLE_GOT_NOTHING || result == CURLE_WEIRD_SERVER_REPLY || result == CURLE_RECV_ERROR ||
           result == CURLE_UNSUPPORTED_PROTOCOL;
}

int ForwardProgress(void* observer, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
    const auto& progress = *static_cast<const CurlServiceOptions*>(observer);
    progress.downloadProgress(static_cast<std::uint64_t>(downloaded), static_cast<std::uint64_t>(downloadTotal));
    return 0;  // go on
}

bool ReportProgress(CURL* handle, const CurlServiceOptions& options) {
    if (!options.downloadProgress) return true;
    return curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, ForwardProgress) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &options) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
}

}  // namespace

// The session: one handle, and with it one connection cache, for the life of
// the client.
struct CurlUpdateService::Session {
    CurlServiceOptions options;
    CurlEasy handle = MakeCurlEasy();
    CurlHeaderList queryHeaders = MakeHeaderList(kQueryHeaders);
    CurlHeaderList downloadHeaders = MakeHeaderList(kDownloadHeaders);
    char errorBuffer[CURL_ERROR_SIZE] = {};

    bool usable() const { return handle && queryHeaders && downloadHeaders; }
};

CurlUpdateService::CurlUpdateService(CurlServiceOptions options) : session_(std::make_unique<Session>()) {
    session_->options = std::move(options);
}

CurlUpdateService::~CurlUpdateService() = default;

bool CurlUpdateService::IsServiceReachable(const std::string& address) {
    if (RefuseNonWebAddress(address, "probe")) return false;
    // A fresh handle without the session's user agent, as a plain open would be.
    CurlEasy probe = MakeCurlEasy();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    if (!probe || !PrepareTransfer(probe.get(), session_->options, address.c_str(),
                                   session_->options.queryTimeoutMs, errorBuffer) ||
        curl_easy_setopt(probe.get(), CURLOPT_WRITEFUNCTION, StopAtFirstBodyByte) != CURLE_OK) {
        DebugPrintf("update service: cannot set up the probe of %s", address.c_str());
        return false;
    }
    const CURLcode result = curl_easy_perform(probe.get());
    // Stopping at the body shows as a write error; an answer came all the same.
    const bool answered = ((result == CURLE_OK || result == CURLE_WRITE_ERROR) && ResponseCode(probe.get()) > 0) ||
                          TookTheConnection(result);
    if (!answered) {
        DebugPrintf("update service: %s cannot be opened: %s", address.c_str(),
                    TransferErrorText(result, errorBuffer));
    }
    return answered;
}

GetResult CurlUpdateService::Get(const std::string& address, std::string& reply) {
    reply.clear();
    if (RefuseNonWebAddress(address, "query")) return GetResult::Failed;
    Session& session = *session_;
    CURL* handle = session.handle.get();
    ReplyCollector collector;
    if (!session.usable() ||
        !PrepareTransfer(handle, session.options, address.c_str(), session.options.queryTimeoutMs,
                         session.errorBuffer) ||
        curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, session.queryHeaders.get()) != CURLE_OK ||
        // The query announces gzip and deflate; a service that takes it at its
        // word gets its reply decoded before it is read (our own header stays
        // the one on the wire).
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, kQueryEncodings) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReplyPieceBytes) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, ReplyCollector::Write) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &collector) != CURLE_OK) {
        DebugPrintf("update service: cannot set up the query of %s", address.c_str());
        return GetResult::Failed;
    }
    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) {
        reply = collector.text();
        return GetResult::Ok;
    }
    if (collector.tooLarge()) {
        DebugPrintf("update service: the reply of %s exceeds %zu bytes", address.c_str(),
                    ReplyCollector::kMaxReceivedBytes);
    } else {
        DebugPrintf("update service: query of %s failed: %s", address.c_str(),
                    TransferErrorText(result, session.errorBuffer));
    }
    return result == CURLE_OPERATION_TIMEDOUT ? GetResult::TimedOut : GetResult::Failed;
}

bool CurlUpdateService::Download(const std::string& address, const std::string& path) {
    if (RefuseNonWebAddress(address, "download")) return false;
    Session& session = *session_;
    if (!session.usable()) return false;
    // The body goes to a file of a fresh name beside the target (never an
    // existing file or a link someone placed there), which replaces the target
    // only once complete: a failed download never leaves a partial file.
    std::string partialPath = path + kPartialPattern;
    const int fd = ::mkostemp(partialPath.data(), O_CLOEXEC);
    // Readable by others as a file the program writes usually is (mkostemp gives 0600).
    if (fd >= 0) ::fchmod(fd, 0644);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (file == nullptr) {
        DebugPrintf("update service: cannot create a file beside %s: %s", path.c_str(), std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
            std::remove(partialPath.c_str());
        }
        return false;
    }
    CURL* handle = session.handle.get();
    FileSink sink(handle, file);
    CURLcode result = CURLE_FAILED_INIT;
    if (PrepareTransfer(handle, session.options, address.c_str(), session.options.downloadTimeoutMs,
                        session.errorBuffer) &&
        curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, session.downloadHeaders.get()) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, FileSink::kMaxFileBytes) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, FileSink::Write) == CURLE_OK &&
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink) == CURLE_OK && ReportProgress(handle, session.options)) {
        result = curl_easy_perform(handle);
    }
    const long status = ResponseCode(handle);
    const bool closed = std::fclose(file) == 0;
    if (result == CURLE_OK && status == kHttpOk && closed && sink.bytesWritten() == 0) {
        // An empty firmware file would be "sent" as nothing at all.
        DebugPrintf("update service: download of %s is empty", address.c_str());
    } else if (result == CURLE_OK && status == kHttpOk && closed) {
        if (std::rename(partialPath.c_str(), path.c_str()) == 0) return true;
        DebugPrintf("update service: cannot replace %s: %s", path.c_str(), std::strerror(errno));
    } else if (sink.refusedStatus() || (result == CURLE_OK && status != kHttpOk)) {
        DebugPrintf("update service: download of %s answered with status %ld", address.c_str(), status);
    } else if (sink.tooLarge() || result == CURLE_FILESIZE_EXCEEDED) {
        DebugPrintf("update service: download of %s exceeds %lld bytes", address.c_str(),
                    static_cast<long long>(FileSink::kMaxFileBytes));
    } else if (sink.writeFailed() || !closed) {
        DebugPrintf("update service: cannot write %s", partialPath.c_str());
    } else {
        DebugPrintf("update service: download of %s failed: %s", address.c_str(),
                    TransferErrorText(result, session.errorBuffer));
    }
    std::remove(partialPath.c_str());
    return false;
}

}  // namespace qv::updater
