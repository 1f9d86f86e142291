// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "qv/updater/service_reply.h"
#include "stand_in_fixture.h"

namespace qv::updater::testing {
namespace {

using sim::UpdateServiceMisbehaviour;

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";

class ServiceQueryTest : public StandInFixture {};

TEST_F(ServiceQueryTest, EachComponentsReplyLeadsToItsFile) {
    StartService();
    auto client = MakeClient();
    struct Component {
        const char* softwareName;
        const char* version;
        const char* extension;
    };
    for (const Component& c : {Component{"LYRAARM", kArmVersion, ".dfu"},
                               Component{"LYRAARMAuto", kArmAutoVersion, ".dfu"},
                               Component{"LYRAFPGA", kFpgaVersion, ".bin"}}) {
        // Names the component in any failure message from this round of the loop.
        SCOPED_TRACE(c.softwareName);
        std::string body;
        ASSERT_EQ(client->Get(QueryAddress(c.softwareName), body), GetResult::Ok);
        const ServiceReply reply = ReadServiceReply(body);
        ASSERT_TRUE(reply.legal) << body;
        EXPECT_EQ(reply.versionText, c.version);
        const std::string fileName = std::string(c.version) + c.extension;
        EXPECT_EQ(reply.downloadUrl, HttpsBase() + "/files/" + fileName);

        const std::string target = downloads_.File(fileName);
        ASSERT_TRUE(client->Download(reply.downloadUrl, target));
        // Compared with the file the service hands out, so the check covers every byte and not
        // just the size.
        EXPECT_EQ(ReadFile(target), ReadFile(files_.File(fileName)));
    }
    // Nothing but the three files is left behind.
    EXPECT_EQ(downloads_.Entries().size(), 3u);
    // Compares with bytes held in memory: two missing files would both read as empty and look
    // equal.
    EXPECT_EQ(ReadFile(downloads_.File(std::string(kArmVersion) + ".dfu")), armBytes_);
}

// One live reply is read twice. Its cleaned text goes back into the reader and must give the same
// version and address as the JSON did.
TEST_F(ServiceQueryTest, NormalReplyAlsoMeetsTheCleanedTextRules) {
    StartService();
    std::string body;
    ASSERT_EQ(MakeClient()->Get(QueryAddress("LYRAARM"), body), GetResult::Ok);
    // Not JSON any more once stripped of its quotes: the text rules apply.
    const ServiceReply stripped = ReadServiceReply(ReadServiceReply(body).cleaned);
    EXPECT_TRUE(stripped.legal);
    EXPECT_EQ(stripped.versionText, kArmVersion);
    EXPECT_EQ(stripped.downloadUrl, HttpsBase() + "/files/" + kArmVersion + ".dfu");
}

TEST_F(ServiceQueryTest, QueryCarriesTheUserAgentAndServiceHeaders) {
    StartService();
    std::string body;
    ASSERT_EQ(MakeClient()->Get(QueryAddress("LYRAFPGA"), body), GetResult::Ok);
    // This is what the service received, not what the client meant to send. Header lookup by name
    // says nothing about order.
    const sim::RecordedRequest seen = service_->LastRequest();
    EXPECT_EQ(seen.target, "/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAFPGA");
    EXPECT_EQ(seen.Header("User-Agent"), kUserAgent);
    EXPECT_EQ(seen.Header("Accept"), "*,*/*");
    EXPECT_EQ(seen.Header("Accept-Language"), "zh-cn");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(seen.Header("Cache-Control"), "no-cache");
}

TEST_F(ServiceQueryTest, SchemeIsMatchedWhateverItsCase) {
    StartService();
    std::string body;
    const std::string address = "HTTPS" + QueryAddress("LYRAARM").substr(5);
    EXPECT_EQ(MakeClient()->Get(address, body), GetResult::Ok);
    EXPECT_TRUE(ReadServiceReply(body).legal);
}

// Queries and downloads differ here: ReplyCollector does not ask for the status, while FileSink
// refuses anything but 200. Ok from Get means only that a whole body arrived, even if it is an
// error text.
TEST_F(ServiceQueryTest, StatusOfTheAnswerIsNotLookedAt) {
    StartService();
    std::string body;
    EXPECT_EQ(MakeClient()->Get(QueryAddress("LYRANOTHING"), body), GetResult::Ok);
    EXPECT_EQ(body, R"({"error":"unknown software"})");  // answered with 404
}

TEST_F(ServiceQueryTest, ReplyWithoutAddressIsIllegal) {
    StartService(UpdateServiceMisbehaviour::NoKey);
    std::string body;
    // The transfer itself succeeds; whether the reply is usable is decided afterwards by the
    // reader.
    ASSERT_EQ(MakeClient()->Get(QueryAddress("LYRAARM"), body), GetResult::Ok);
    EXPECT_FALSE(ReadServiceReply(body).legal) << body;
}

TEST_F(ServiceQueryTest, ReorderedReplyIsReadByName) {
    StartService(UpdateServiceMisbehaviour::Reorder);
    std::string body;
    ASSERT_EQ(MakeClient()->Get(QueryAddress("LYRAARM"), body), GetResult::Ok);
    const ServiceReply reply = ReadServiceReply(body);
    ASSERT_TRUE(reply.legal) << body;
    EXPECT_EQ(reply.versionText, kArmVersion);
    EXPECT_EQ(reply.downloadUrl, HttpsBase() + "/files/" + kArmVersion + ".dfu");
}

TEST_F(ServiceQueryTest, NonWebDownloadAddressIsRefused) {
    StartService(UpdateServiceMisbehaviour::NonHttpUrl);
    auto client = MakeClient();
    std::string body;
    ASSERT_EQ(client->Get(QueryAddress("LYRAARM"), body), GetResult::Ok);
    const ServiceReply reply = ReadServiceReply(body);
    // Makes sure the refusal below is about the scheme. Download returns false for other failures
    // too, so without this check the test could pass for the wrong reason.
    ASSERT_EQ(reply.downloadUrl.rfind("ftp://", 0), 0u) << body;
    const std::string target = downloads_.File("a.dfu");
    EXPECT_FALSE(client->Download(reply.downloadUrl, target));
    // An empty folder also rules out a leftover working file.
    EXPECT_TRUE(downloads_.Entries().empty());
}

// FileSink ends the transfer at the first body byte of the 404. The first half checks that nothing
// stays behind under a new name, the second that an existing target is left alone until a download
// has succeeded.
TEST_F(ServiceQueryTest, DownloadAnsweredWith404LeavesNoFileAndKeepsAnOldOne) {
    StartService(UpdateServiceMisbehaviour::NotFound);
    auto client = MakeClient();
    const std::string address = HttpsBase() + "/files/" + kArmVersion + ".dfu";
    const std::string fresh = downloads_.File("fresh.dfu");
    EXPECT_FALSE(client->Download(address, fresh));
    EXPECT_TRUE(downloads_.Entries().empty());

    const std::string old = downloads_.Write("old.dfu", "previous image");
    EXPECT_FALSE(client->Download(address, old));
    EXPECT_EQ(ReadFile(old), "previous image");
    EXPECT_EQ(downloads_.Entries(), std::vector<std::string>{"old.dfu"});
}

// Links someone placed where the download is written are never followed:
// the file outside the folder keeps its bytes, the target gets the download.
TEST_F(ServiceQueryTest, PlantedLinksNeverRedirectADownload) {
    StartService();
    ScratchDir outside;
    const std::string victim = outside.Write("victim", "keep me");
    const std::string target = downloads_.File("7.bin");
    // The link takes the target's name plus ".part". Opening that name for writing and following
    // the link would overwrite the victim.
    std::filesystem::create_symlink(victim, target + ".part");
    ASSERT_TRUE(MakeClient()->Download(HttpsBase() + "/files/" + kFpgaVersion + ".bin", target));
    EXPECT_EQ(ReadFile(target), "fpga-bits");
    // is_symlink looks at the entry itself. Reading alone would not tell, because ReadFile follows
    // a link and would show the new bytes even if they had landed in the victim.
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadFile(victim), "keep me");

    // A link at the file's own name is replaced, not written through.
    const std::string linked = downloads_.File("8.bin");
    std::filesystem::create_symlink(victim, linked);
    ASSERT_TRUE(MakeClient()->Download(HttpsBase() + "/files/" + kFpgaVersion + ".bin", linked));
    EXPECT_FALSE(std::filesystem::is_symlink(linked));
    EXPECT_EQ(ReadFile(linked), "fpga-bits");
    EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST_F(ServiceQueryTest, SuccessfulDownloadReplacesAnOldFile) {
    StartService();
    // The old text has 36 characters and the new file nine, so writing over it without cutting it
    // short would leave 27 old bytes at the end.
    const std::string target = downloads_.Write("fpga.bin", "a much longer previous configuration");
    ASSERT_TRUE(MakeClient()->Download(HttpsBase() + "/files/" + kFpgaVersion + ".bin", target));
    EXPECT_EQ(ReadFile(target), "fpga-bits");
}

TEST_F(ServiceQueryTest, StalledServiceEndsInTimeOut) {
    StartService(UpdateServiceMisbehaviour::Stall);
    // 300 ms is far below the shared low-speed limit of 30 seconds, so the test ends quickly.
    auto client = MakeClient(/*timeoutMs=*/300);
    std::string body = "stale";
    // Get tells a time-out from other failures, while Download reports both as false. The stale
    // text must be cleared in this case as well.
    EXPECT_EQ(client->Get(QueryAddress("LYRAARM"), body), GetResult::TimedOut);
    EXPECT_EQ(body, "");

    const std::string target = downloads_.File("stalled.dfu");
    EXPECT_FALSE(client->Download(HttpsBase() + "/files/" + kArmVersion + ".dfu", target));
    EXPECT_TRUE(downloads_.Entries().empty());
}

TEST_F(ServiceQueryTest, DownloadReportsItsProgressUpToTheWholeFile) {
    StartService();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    CurlServiceOptions options;
    // The server's certificate is checked on every transfer, so a client built by hand needs the
    // test CA too.
    options.caFile = Certificates().caFile;
    // The callback holds a reference to reports, which is declared before the client and so
    // outlives it.
    options.downloadProgress = [&reports](std::uint64_t received, std::uint64_t total) {
        reports.emplace_back(received, total);
    };
    CurlUpdateService client(options);
    const std::string target = downloads_.File("progress.dfu");
    ASSERT_TRUE(client.Download(HttpsBase() + "/files/" + kArmVersion + ".dfu", target));
    ASSERT_FALSE(reports.empty());
    // The last report must show received and total both at the full size.
    EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{armBytes_.size()}, std::uint64_t{armBytes_.size()}));
    // Equal neighbours are allowed, as progress may be reported again without new bytes; going
    // backwards is not.
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
}

// The client's own request offers gzip and deflate, so a compressed answer is fair. Decoding must
// come before ReplyCollector, which cuts each piece at its first zero byte, and compressed data
// may hold zeros anywhere.
TEST_F(ServiceQueryTest, CompressedReplyIsDecodedBeforeItIsRead) {
    StartService(UpdateServiceMisbehaviour::Compressed);
    std::string body;
    ASSERT_EQ(MakeClient()->Get(QueryAddress("LYRAARM"), body), GetResult::Ok);
    const ServiceReply reply = ReadServiceReply(body);
    EXPECT_TRUE(reply.legal) << body;
    EXPECT_EQ(reply.versionText, kArmVersion);
}

// Download addresses that redirect to the file are followed within https; a
// redirect down to plain http is refused and leaves no file.
TEST_F(ServiceQueryTest, DownloadFollowsRedirectsButNeverDownToHttp) {
    struct Case {
        UpdateServiceMisbehaviour misbehaviour;
        bool downloaded;
    };
    for (const Case c : {Case{UpdateServiceMisbehaviour::Redirect, true},
                         Case{UpdateServiceMisbehaviour::RedirectToHttp, false}}) {
        SCOPED_TRACE(std::string(sim::MisbehaviourName(c.misbehaviour)));
        StartService(c.misbehaviour);
        auto client = MakeClient();
        std::string body;
        ASSERT_EQ(client->Get(QueryAddress("LYRAFPGA"), body), GetResult::Ok);
        const ServiceReply reply = ReadServiceReply(body);
        // Confirms that the address really leads through a redirect. A direct address would make
        // the first case pass without following anything.
        ASSERT_NE(reply.downloadUrl.find("/moved/"), std::string::npos) << body;
        // Each case has its own file name, so the file stored by the first cannot make the second
        // look downloaded.
        const std::string target = downloads_.File(std::string(sim::MisbehaviourName(c.misbehaviour)) + ".bin");
        // For an https address ApplyProtocolLimits allows only https as a redirect target. The
        // first case stays within that; in the second libcurl refuses the step to http and
        // Download returns false.
        EXPECT_EQ(client->Download(reply.downloadUrl, target), c.downloaded);
        EXPECT_EQ(Exists(target), c.downloaded);
        if (c.downloaded) {
            EXPECT_EQ(ReadFile(target), "fpga-bits");
        }
        // Ends this case's service before the next round starts one with another misbehaviour.
        service_.reset();
    }
}

}  // namespace
}  // namespace qv::updater::testing
