// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/updater/web_address.h"

#include <cctype>

#include "curl_handles.h"

namespace qv::updater {

namespace {

std::string Lowered(std::string text) {
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The part, or nullopt when the URL has none.
std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
    std::string copy(text);
    // libcurl allocated the text, so it must go back through curl_free once copied.
    curl_free(text);
    return copy;
}

}  // namespace

std::optional<WebAddressParts> ParseWebAddress(const std::string& address) {
    EnsureCurlInitialised();
    CurlUrl url(curl_url());
    if (!url) return std::nullopt;
    // A scheme is required: no guessing "http" for a bare host name.
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
    const std::optional<std::string> scheme = Part(url.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = Part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    WebAddressParts parts{Lowered(*scheme), *host, Part(url.get(), CURLUPART_PORT).value_or("")};
    if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;
    return parts;
}

}  // namespace qv::updater
