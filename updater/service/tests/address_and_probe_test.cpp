// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "stand_in_fixture.h"

namespace qv::updater::testing {
namespace {

// A loopback port that nothing listens on: bound once, then closed.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class NonWebAddressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NonWebAddressTest, IsRefusedWithoutATransfer) {
    ScratchDir dir;
    CurlUpdateService client;
    std::string body = "stale";
    EXPECT_EQ(client.Get(GetParam(), body), GetResult::Failed);
    EXPECT_EQ(body, "");
    const std::string target = dir.File("a.bin");
    EXPECT_FALSE(client.Download(GetParam(), target));
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_FALSE(client.IsServiceReachable(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Addresses, NonWebAddressTest,
                         ::testing::Values("ftp://127.0.0.1/files/1.dfu", "file:///etc/hostname",
                                           "127.0.0.1/files/1.dfu", "", "gopher://127.0.0.1/", "https//127.0.0.1/"));

class ProbeTest : public StandInFixture {};

TEST_F(ProbeTest, AnyHttpAnswerMeansReachable) {
    StartService();
    auto client = MakeClient();
    EXPECT_TRUE(client->IsServiceReachable(HttpBase()));
    EXPECT_TRUE(client->IsServiceReachable(HttpBase() + "/no/such/page"));  // 404 is an answer
    EXPECT_EQ(service_->LastRequest().Header("User-Agent"), "");
}

// The default probe of a service on its own port asks that port in plain
// http; an https-only server takes the connection and hangs up, which shows
// it is there.
TEST_F(ProbeTest, AnHttpsPortAskedInPlainHttpIsReachable) {
    StartService();
    EXPECT_TRUE(MakeClient()->IsServiceReachable("http://127.0.0.1:" + std::to_string(service_->httpsPort())));
}

TEST_F(ProbeTest, ClosedPortIsUnreachable) {
    BypassProxies();
    EXPECT_FALSE(MakeClient()->IsServiceReachable("http://127.0.0.1:" + std::to_string(ClosedPort())));
}

}  // namespace
}  // namespace qv::updater::testing
