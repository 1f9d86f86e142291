// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "service_addresses.h"

#include <optional>

#include "qv/updater/web_address.h"

namespace qv::updater {

namespace {

// Works out a run's two addresses: the service base comes from the option or the built-in host,
// loses its trailing slashes, and then yields the probe address unless an option sets that too.
std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

const char* BuiltInServiceHost() { return QV_UPDATE_SERVICE_HOST; }

std::string ProbeAddressFor(const std::string& url) {
    const std::optional<WebAddressParts> parts = ParseWebAddress(url);
    if (!parts) return "http://";  // probes nothing: the run reports the service unreachable
    return "http://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port);
}

ServiceAddresses ChooseServiceAddresses(const UpdaterOptions& options, const std::string& builtInHost) {
    ServiceAddresses addresses;
    addresses.serviceUrl =
        WithoutTrailingSlashes(options.serviceUrl.empty() ? "https://" + builtInHost : options.serviceUrl);
    // Needs serviceUrl set first; a probe address from the options is taken as given.
    addresses.probeUrl = options.probeUrl.empty() ? ProbeAddressFor(addresses.serviceUrl) : options.probeUrl;
    return addresses;
}

}  // namespace qv::updater
