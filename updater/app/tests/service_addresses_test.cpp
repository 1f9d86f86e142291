#include "service_addresses.h"

#include <gtest/gtest.h>

namespace qv::updater {
namespace {

TEST(ProbeAddress, IsPlainHttpToTheServiceHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://update.example.net", "http://update.example.net"},
        {"https://update.example.net/", "http://update.example.net"},
        {"https://update.example.net:8443/api?x=1", "http://update.example.net"},
        {"https://user:secret@update.example.net:8443", "http://update.example.net"},
        {"https://127.0.0.1:8443", "http://127.0.0.1"},
        {"https://[::1]:8443/v1", "http://[::1]"},
        {"http://svc#frag", "http://svc"},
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
    EXPECT_EQ(addresses.probeUrl, "http://127.0.0.1");

    options.probeUrl = "http://127.0.0.1:8080";
    EXPECT_EQ(ChooseServiceAddresses(options, "update.example.net").probeUrl, "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace qv::updater
