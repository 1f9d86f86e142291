// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "service_addresses.h"

#include <gtest/gtest.h>

namespace qv::updater {
namespace {

TEST(ProbeAddress, IsPlainHttpToTheServiceHostAndPort) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://update.example.net", "http://update.example.net"},
        {"https://update.example.net/", "http://update.example.net"},
        {"https://update.example.net:8443/api?x=1", "http://update.example.net:8443"},
        {"https://user:secret@update.example.net:8443", "http://update.example.net:8443"},
        {"https://127.0.0.1:45563", "http://127.0.0.1:45563"},
        {"https://[::1]:8443/v1", "http://[::1]:8443"},
        {"http://svc#frag", "http://svc"},
        {"HTTPS://Svc.Example", "http://Svc.Example"},
    };
    for (const auto& [service, probe] : cases) EXPECT_EQ(ProbeAddressFor(service), probe) << service;
}

TEST(ServiceAddresses, BuiltInHostUnlessTheOptionsNameOthers) {
    UpdaterOptions options;
    ServiceAddresses addresses = ChooseServiceAddresses(options, "update.example.net");
    EXPECT_EQ(addresses.serviceUrl, "https://update.example.net");
    EXPECT_EQ(addresses.probeUrl, "http://update.example.net");

    options.serviceUrl = "https://127.0.0.1:8443/";
    addresses = ChooseServiceAddresses(options, "update.example.net");
    EXPECT_EQ(addresses.serviceUrl, "https://127.0.0.1:8443") << "query paths are appended after one '/'";
    EXPECT_EQ(addresses.probeUrl, "http://127.0.0.1:8443") << "the service's own port";

    options.probeUrl = "http://127.0.0.1:8080";
    EXPECT_EQ(ChooseServiceAddresses(options, "update.example.net").probeUrl, "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace qv::updater
