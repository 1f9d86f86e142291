// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where a run finds the update service: the query base and the reachability
// probe, from the options or from the host the program was built with.
#pragma once

#include <string>

#include "updater_options.h"

namespace qv::updater {

struct ServiceAddresses {
    std::string serviceUrl;  // base of the https queries, no trailing '/'
    std::string probeUrl;    // plain http, the service's host and port, no path
};

// The update service's host chosen when the program was built
// (QV_UPDATE_SERVICE_HOST); a placeholder unless the build set one.
const char* BuiltInServiceHost();

// --service-url, else "https://" + `builtInHost`; --probe-url, else the probe
// that belongs to the service address (ProbeAddressFor).
ServiceAddresses ChooseServiceAddresses(const UpdaterOptions& options, const std::string& builtInHost);

// "http://" and the host and port of `url`, without user, path or query: the
// service is probed over plain http where it is served (port 80 when `url`
// names none).
std::string ProbeAddressFor(const std::string& url);

}  // namespace qv::updater
