// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The settings every transfer of the client shares: which protocols, how the
// server is verified, and how long a transfer may take.
#pragma once

#include <curl/curl.h>

#include "qv/updater/curl_update_service.h"

namespace qv::updater {

// Clears `handle` of the previous transfer's settings (keeping its open
// connections) and applies the shared settings for a GET of `address` that
// may last `timeoutMs`. curl's error text goes to `errorBuffer`
// (CURL_ERROR_SIZE bytes). False when libcurl refuses a setting.
bool PrepareTransfer(CURL* handle, const CurlServiceOptions& options, const char* address, long timeoutMs,
                     char* errorBuffer);

// curl's text for a failed transfer: the error buffer when it holds one.
const char* TransferErrorText(CURLcode result, const char* errorBuffer);

}  // namespace qv::updater
