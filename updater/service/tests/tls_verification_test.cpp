// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "stand_in_fixture.h"

namespace qv::updater::testing {
namespace {

class TlsVerificationTest : public StandInFixture {};

TEST_F(TlsVerificationTest, CertificateForAnotherHostIsRefused) {
    StartService(sim::UpdateServiceMisbehaviour::None, /*wrongHostCertificate=*/true);
    auto client = MakeClient();
    // Filled beforehand, so the empty body below shows that Get clears it on failure too.
    std::string body = "stale";
    EXPECT_EQ(client->Get(QueryAddress("LYRAARM"), body), GetResult::Failed);
    EXPECT_EQ(body, "");
    EXPECT_EQ(service_->LastRequest().target, "");  // nothing reached the service

    const std::string target = downloads_.File("a.dfu");
    EXPECT_FALSE(client->Download(HttpsBase() + "/files/" + kArmVersion + ".dfu", target));
    EXPECT_FALSE(Exists(target));
}

TEST_F(TlsVerificationTest, CertificateFromAnUnknownCaIsRefused) {
    StartService();
    std::string body;
    EXPECT_EQ(MakeClient(kEnoughMs, /*trustTestCa=*/false)->Get(QueryAddress("LYRAARM"), body), GetResult::Failed);
    EXPECT_EQ(body, "");
    EXPECT_FALSE(MakeClient(kEnoughMs, false)->IsServiceReachable(HttpsBase() + "/"));
}

}  // namespace
}  // namespace qv::updater::testing
