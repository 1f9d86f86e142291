#include "web_address.h"

#include <cctype>
#include <string_view>

#include "curl_handles.h"

namespace qv::updater {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    EnsureCurlInitialised();
    CurlUrl url(curl_url());
    if (!url) return false;
    // A scheme is required: no guessing "http" for a bare host name.
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
    const bool web = EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https");
    curl_free(scheme);
    return web;
}

}  // namespace qv::updater
