#include "service_addresses.h"

#include <string_view>

namespace qv::updater {

namespace {

std::string_view HostOf(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd != std::string_view::npos) url.remove_prefix(schemeEnd + 3);
    std::string_view authority = url.substr(0, url.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? authority : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

const char* BuiltInServiceHost() { return QV_UPDATE_SERVICE_HOST; }

std::string ProbeAddressFor(const std::string& url) { return "http://" + std::string(HostOf(url)); }

ServiceAddresses ChooseServiceAddresses(const UpdaterOptions& options, const std::string& builtInHost) {
    ServiceAddresses addresses;
    addresses.serviceUrl =
        WithoutTrailingSlashes(options.serviceUrl.empty() ? "https://" + builtInHost : options.serviceUrl);
    addresses.probeUrl = options.probeUrl.empty() ? ProbeAddressFor(addresses.serviceUrl) : options.probeUrl;
    return addresses;
}

}  // namespace qv::updater
