// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Owning handles for the libcurl objects the client uses, and the one-time
// process-wide libcurl set-up that must come before any of them.
#pragma once

#include <curl/curl.h>

#include <memory>

namespace qv::updater {

// Initialises libcurl once per process, from whichever thread comes first.
// libcurl is never cleaned up: clients may live until the process ends.
void EnsureCurlInitialised();

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlHeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlHeaderListDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// A new easy handle (after EnsureCurlInitialised); null when libcurl cannot
// make one.
CurlEasy MakeCurlEasy();

}  // namespace qv::updater
