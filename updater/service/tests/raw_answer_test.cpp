// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "qv/platform/debug_output.h"
#include "qv/updater/curl_update_service.h"
#include "raw_http_peer.h"
#include "scratch_dir.h"
#include "test_certificates.h"

namespace qv::updater::testing {
namespace {

using namespace std::string_literals;

// Runs the client against a one-shot TCP peer that sends prepared bytes, so exact framing,
// embedded zero bytes and broken answers can be tested. A test sets up the peer, then the client,
// makes one call and compares the outcome with what those bytes should give. Diagnostics are
// caught through the debug sink, and the request text comes back from the peer. A peer serves a
// single connection, so a second call would need a second peer.
constexpr long kEnoughMs = 20000;

// Collects the client's diagnostic lines while it lives.
class DiagnosticLines {
public:
    // The sink gets this object's address, so the object must stay in place while registered. The
    // destructor sets null rather than an earlier sink, so two of these must not overlap.
    DiagnosticLines() { platform::OverrideDebugSink(&DiagnosticLines::Take, this); }
    ~DiagnosticLines() { platform::OverrideDebugSink(nullptr, nullptr); }

    // Hands out a copy made under the lock, so a caller can walk the lines while more arrive.
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    static void Take(const char* text, void* self) {
        auto* lines = static_cast<DiagnosticLines*>(self);
        std::lock_guard<std::mutex> lock(lines->mutex_);
        lines->lines_.emplace_back(text);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

CurlUpdateService MakeClient() {
    // libcurl takes proxies from the environment, and a proxy would stand between the client and
    // the loopback peer.
    BypassProxies();
    CurlServiceOptions options;
    options.connectTimeoutMs = kEnoughMs;
    options.queryTimeoutMs = kEnoughMs;
    return CurlUpdateService(options);
}

// HTTP chunk framing: the length in hex, then the data, each closed by CRLF. The 15 bytes of
// "version:1,\0lost" are announced as "f". Empty data would give the closing chunk and end the
// body early.
std::string Chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

// A TLS server asked in plain http answers with an alert record.
TEST(RawAnswer, AProbeAnsweredInAnotherProtocolFindsTheServiceThere) {
    // The length is passed because the bytes hold zeros; without it the string would stop after
    // three bytes.
    RawHttpPeer peer(std::string("\x15\x03\x01\x00\x02\x02\x46", 7));
    EXPECT_TRUE(MakeClient().IsServiceReachable(peer.Address("/")));
}

TEST(RawAnswer, EmptyDownloadFailsAndLeavesNoFile) {
    // FileSink raises none of its flags for a 200 with no body, so an empty file has to be noticed
    // apart from them.
    RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    ScratchDir dir;
    DiagnosticLines diagnostics;
    CurlUpdateService client = MakeClient();
    EXPECT_FALSE(client.Download(peer.Address("/files/7.bin"), dir.File("7.bin")));
    EXPECT_TRUE(dir.Entries().empty());
    ASSERT_FALSE(diagnostics.lines().empty());
    EXPECT_NE(diagnostics.lines().back().find("is empty"), std::string::npos) << diagnostics.lines().back();
}

TEST(RawAnswer, RequestHeadersFollowTheUserAgentInTheServicesOrder) {
    RawHttpPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    CurlUpdateService client = MakeClient();
    std::string body;
    ASSERT_EQ(client.Get(peer.Address("/v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARM"), body), GetResult::Ok);
    EXPECT_EQ(body, "ok");

    const std::string request = peer.Request();
    const std::vector<std::string> expectedInOrder = {
        "GET /v1.0/softwares/GetSoftwareInfo?softwareName=LYRAARM HTTP/1.1\r\n",
        "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)\r\n",
        "\r\nAccept: *,*/*\r\n",
        "\r\nAccept-Language: zh-cn\r\n",
        "\r\nContent-Type: application/x-www-form-urlencoded\r\n",
        "\r\nAccept-Encoding: gzip, deflate\r\n",
        "\r\nCache-Control: no-cache\r\n",
        "\r\nPragma: no-cache\r\n",
    };
    std::size_t from = 0;
    for (const std::string& line : expectedInOrder) {
        const std::size_t at = request.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "in:\n" << request;
        // Moves on by one character, not past the match: neighbouring headers share one CRLF,
        // which ends the first and opens the next expected text.
        from = at + 1;
    }
    EXPECT_EQ(request.find("Accept: */*"), std::string::npos) << "libcurl's own Accept must be replaced";
}

struct RawAnswerCase {
    const char* name;
    std::string answer;
    GetResult result;
    std::string reply;
};

// Without this GoogleTest would print the raw bytes of the struct.
void PrintTo(const RawAnswerCase& c, std::ostream* os) { *os << c.name; }

class RawAnswerTable : public ::testing::TestWithParam<RawAnswerCase> {};

TEST_P(RawAnswerTable, GivesTheReplyOrAFailureWithADiagnostic) {
    const RawAnswerCase& c = GetParam();
    RawHttpPeer peer(c.answer);
    DiagnosticLines diagnostics;
    CurlUpdateService client = MakeClient();
    // A failed Get must also clear the caller's text, so the rows for failures expect an empty
    // reply.
    std::string body = "stale";
    EXPECT_EQ(client.Get(peer.Address(), body), c.result);
    EXPECT_EQ(body, c.reply);
    if (c.result != GetResult::Ok) {
        const std::vector<std::string> lines = diagnostics.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("update service: ", 0), 0u) << lines.front();
    }
}

const std::string kHead = "HTTP/1.1 200 OK\r\n";

// In the size row, 1048577 is kMaxReceivedBytes (1048576) plus one, so the last byte trips the
// bound and the caller gets no text at all. In the short-body row ten of 100 bytes arrive, and
// those are withheld too. An empty body is Ok here, unlike for a download.
INSTANTIATE_TEST_SUITE_P(
    Answers, RawAnswerTable,
    ::testing::Values(
        // Each chunk reaches the client as a piece of its own.
        RawAnswerCase{"ZeroByteEndsItsPieceOnly",
                      kHead + "Transfer-Encoding: chunked\r\n\r\n" + Chunk("version:1,\0lost"s) +
                          Chunk("downloadurl:x") + "0\r\n\r\n",
                      GetResult::Ok, "version:1,downloadurl:x"},
        RawAnswerCase{"EmptyBody", kHead + "Content-Length: 0\r\n\r\n", GetResult::Ok, ""},
        // Followed, to a port where nothing listens.
        RawAnswerCase{"RedirectIsFollowed",
                      "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 5\r\n\r\nmoved",
                      GetResult::Failed, ""},
        RawAnswerCase{"BodyShorterThanAnnounced", kHead + "Content-Length: 100\r\n\r\nversion:1,", GetResult::Failed,
                      ""},
        RawAnswerCase{"NotHttp", "garbage\r\n\r\n", GetResult::Failed, ""},
        RawAnswerCase{"ClosedWithoutAnswer", "", GetResult::Failed, ""},
        RawAnswerCase{"BodyBeyondTheBound", kHead + "Content-Length: 1048577\r\n\r\n" + std::string(1048577, 'a'),
                      GetResult::Failed, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RawAnswer, OversizedReplyIsNotLogged) {
    // Without a Content-Length the size shows only as bytes arrive; at 2 MiB the bound is passed
    // about halfway.
    RawHttpPeer peer(kHead + "Connection: close\r\n\r\n" + std::string(2 * 1048576, 'q'));
    DiagnosticLines diagnostics;
    CurlUpdateService client = MakeClient();
    std::string body;
    EXPECT_EQ(client.Get(peer.Address(), body), GetResult::Failed);
    for (const std::string& line : diagnostics.lines()) EXPECT_EQ(line.find("qqqq"), std::string::npos) << line;
}

}  // namespace
}  // namespace qv::updater::testing
