// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "curl_handles.h"

#include <mutex>

#include "qv/platform/debug_output.h"

namespace qv::updater {

// Sets up libcurl on first need and makes easy handles, each only after that set-up has run; a
// failed set-up is logged but not tried again, since call_once counts it as done.
void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (result != CURLE_OK) {
            platform::DebugPrintf("update service: cannot initialise libcurl: %s", curl_easy_strerror(result));
        }
    });
}

CurlEasy MakeCurlEasy() {
    EnsureCurlInitialised();
    CurlEasy handle(curl_easy_init());
    // The failure is only logged, so the caller must test the handle before using it.
    if (!handle) platform::DebugPrintf("update service: cannot create a libcurl handle");
    return handle;
}

}  // namespace qv::updater
