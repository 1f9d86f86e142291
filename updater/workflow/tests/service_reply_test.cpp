// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/updater/service_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "qv/updater/decimal_value.h"

namespace qv::updater {
namespace {

// One table row: the reply body handed to ReadServiceReply and the three results it must give. In
// the rows with legal false both texts are expected empty, even where one member was present, as
// in MissingAddress, whose version must not leak out of a refused reply.
struct ReplyCase {
    const char* name;
    // A view, so the bytes must outlive the row. The rows use string literals, which last for the
    // whole program, while the tests run long after the tables are built.
    std::string_view body;
    bool legal;
    const char* versionText;
    const char* downloadUrl;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase. A failing row is then shown by its name.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: it ties the one test body below to three instantiations, whose prefixes keep
// their row names apart.
class ReadServiceReplyTable : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReadServiceReplyTable, FindsVersionAndAddress) {
    const ReplyCase& c = GetParam();
    const ServiceReply reply = ReadServiceReply(c.body);
    // EXPECT rather than ASSERT, so that a wrong verdict still lets both texts be compared and
    // reported.
    EXPECT_EQ(reply.legal, c.legal);
    EXPECT_EQ(reply.versionText, c.versionText);
    EXPECT_EQ(reply.downloadUrl, c.downloadUrl);
}

// JSON objects: members found by name in any order and letter case, the
// address keeps its case.
INSTANTIATE_TEST_SUITE_P(
    JsonObject, ReadServiceReplyTable,
    ::testing::Values(
        ReplyCase{"QuotedVersion",
                  R"({"version":"2018010101","downloadUrl":"https://Up.Example/Files/2018010101.dfu"})", true,
                  "2018010101", "https://Up.Example/Files/2018010101.dfu"},
        ReplyCase{"NumericVersion", R"({ "version": 2018010101, "downloadUrl": "http://h/a.bin" })", true,
                  "2018010101", "http://h/a.bin"},
        ReplyCase{"OtherOrder", R"({"downloadUrl":"http://h/B.dfu","size":12,"version":"7"})", true, "7",
                  "http://h/B.dfu"},
        ReplyCase{"NameCaseIgnored", R"({"VERSION":"5","DownloadURL":"http://h/x"})", true, "5", "http://h/x"},
        ReplyCase{"FirstOfDuplicateNames", R"({"version":"1","Version":"2","downloadurl":"u"})", true, "1", "u"},
        ReplyCase{"MissingAddress", R"({"version":"2018010101"})", false, "", ""},
        ReplyCase{"MissingVersion", R"({"downloadUrl":"http://h/x"})", false, "", ""},
        ReplyCase{"VersionNotNumberOrText", R"({"version":[1],"downloadUrl":"u"})", true, "", "u"}),
    [](const auto& info) { return std::string(info.param.name); });

// JSON objects without both members on top: read as cleaned text, so that
// JSON reading never refuses what the text rules accept.
INSTANTIATE_TEST_SUITE_P(
    JsonObjectReadAsText, ReadServiceReplyTable,
    ::testing::Values(
        ReplyCase{"Envelope", R"({"data":{"version":"2020010101","downloadUrl":"https://Up.Example/A.dfu"}})", true,
                  "2020010101", "https://up.example/a.dfu"},
        ReplyCase{"AddressNotText", R"({"version":"1","downloadUrl":42})", true, "1", "42"},
        ReplyCase{"EnvelopeWithoutAddress", R"({"data":{"version":"1"}})", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Anything else: the cleaned-text reading, whose quirks are kept.
INSTANTIATE_TEST_SUITE_P(
    CleanedText, ReadServiceReplyTable,
    ::testing::Values(
        ReplyCase{"UnquotedMembers", "{version: 2018010101, downloadurl: https://Up.Example/A.dfu}", true,
                  "2018010101", "https://up.example/a.dfu"},
        ReplyCase{"FirstMemberNotVersion", "{name: lyra, version: 5, downloadurl: http://h/a}", true, "",
                  "http://h/a"},
        ReplyCase{"MembersAfterAddress", "{version: 5, downloadurl: http://h/a.dfu, size: 3}", true, "5",
                  "http://h/a.dfu,size:3"},
        ReplyCase{"NoCommaAtAll", "version:5 downloadurl:http://h/a", true, "", "http://h/a"},
        ReplyCase{"JsonArrayIsText", R"(["version:1,downloadurl:u"])", true, "1", "u]"},
        ReplyCase{"MissingKey", "{version: 5}", false, "", ""},
        ReplyCase{"HtmlPage", "<html><body>Not Found</body></html>", false, "", ""},
        ReplyCase{"Empty", "", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadServiceReply, CleanedTextDropsSpacesQuotesBracesAndLowersInBothModes) {
    // This body has both members on top, so it is read as JSON, yet the cleaned text must be
    // filled in too. There the address is lowered, unlike the downloadUrl that a JSON reading
    // returns.
    EXPECT_EQ(ReadServiceReply(R"({ "Version": "1", "DownloadUrl": "HTTP://A/B" })").cleaned,
              "version:1,downloadurl:http://a/b");
    // Of the white space, the blank is dropped while the tab and the line feed stay.
    EXPECT_EQ(ReadServiceReply("Not Found\t{x}\n").cleaned, "notfound\tx\n");
}

TEST(ReadServiceReply, VersionBehindAnotherMemberCountsAsZero) {
    // The text reading takes the version from the first member. Here that is name, so versionText
    // stays empty although a version follows, and DecimalValue turns the empty text into 0. The
    // reply is still legal because the address was found.
    const ServiceReply reply = ReadServiceReply("{name: a, version: 2018010101, downloadurl: u}");
    EXPECT_TRUE(reply.legal);
    EXPECT_EQ(DecimalValue(reply.versionText), 0);
}

TEST(ReadServiceReply, ZeroBytesAndNonAsciiTextAreKept) {
    using namespace std::string_view_literals;
    // The sv suffix takes the length from the literal. A plain const char* would end the body at
    // the zero byte, right after "version:1,", and the address would never reach the reader.
    const ServiceReply reply = ReadServiceReply("version:1,\0downloadurl:\xE4\xB8\x8A"sv);
    EXPECT_TRUE(reply.legal);
    EXPECT_EQ(reply.downloadUrl, "\xE4\xB8\x8A");
    // The expected text needs the sv suffix as well, or the comparison would stop at its zero
    // byte.
    EXPECT_EQ(reply.cleaned, "version:1,\0downloadurl:\xE4\xB8\x8A"sv);
}

}  // namespace
}  // namespace qv::updater
