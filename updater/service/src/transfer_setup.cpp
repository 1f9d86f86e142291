// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "transfer_setup.h"

#include <cctype>
#include <cstddef>

namespace qv::updater {

namespace {

constexpr char kWebProtocols[] = "http,https";
constexpr char kSecureWebProtocol[] = "https";
constexpr long kMaxRedirects = 5;
// A transfer that moves less than this many bytes per second for this long
// ends as a time-out, well before the overall limit of a long download.
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 30;

bool StartsWithHttps(const char* address) {
    constexpr char kHttps[] = "https:";
    for (std::size_t i = 0; i + 1 < sizeof kHttps; ++i) {
        if (address[i] == '\0' || std::tolower(static_cast<unsigned char>(address[i])) != kHttps[i]) return false;
    }
    return true;
}

bool ApplyProtocolLimits(CURL* handle, const char* address) {
    // Download addresses often answer with a redirect to where the file is
    // stored; a few are followed, on the web only, and never from https down
    // to plain http, so a checked transfer stays checked.
    const char* redirectProtocols = StartsWithHttps(address) ? kSecureWebProtocol : kWebProtocols;
    return curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
           // The replies are read piece by piece as an HTTP/1.1 body arrives.
           curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK;
}

bool ApplyVerification(CURL* handle, const CurlServiceOptions& options) {
    if (curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) != CURLE_OK ||
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) != CURLE_OK) {
        return false;
    }
    if (options.caFile.empty()) return true;
    // The CA file replaces the system's trust: the system's CA folder goes too.
    return curl_easy_setopt(handle, CURLOPT_CAINFO, options.caFile.c_str()) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_CAPATH, static_cast<char*>(nullptr)) == CURLE_OK;
}

bool ApplyTimeLimits(CURL* handle, const CurlServiceOptions& options, long timeoutMs) {
    // No signals: the client runs on a worker thread, and time-outs must not
    // rely on SIGALRM.
    return curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds) == CURLE_OK;
}

}  // namespace

bool PrepareTransfer(CURL* handle, const CurlServiceOptions& options, const char* address, long timeoutMs,
                     char* errorBuffer) {
    // Reset keeps the connection cache, so the session's connection is reused.
    // No proxy option is set: libcurl then honours http_proxy, https_proxy
    // and no_proxy from the environment.
    curl_easy_reset(handle);
    errorBuffer[0] = '\0';
    return curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_URL, address) == CURLE_OK &&
           curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L) == CURLE_OK && ApplyProtocolLimits(handle, address) &&
           ApplyVerification(handle, options) && ApplyTimeLimits(handle, options, timeoutMs);
}

const char* TransferErrorText(CURLcode result, const char* errorBuffer) {
    return errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
}

}  // namespace qv::updater
