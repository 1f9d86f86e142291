// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qv/dfu/dfu_functional_descriptor.h"
#include "qv/dfu/dfu_status_reply.h"

namespace qv::dfu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The set reaches the full count just when no two codes share a name. An empty name would count as
// one entry too, so it is ruled out separately, and the first code past each range must have no
// name.
TEST(DfuProtocolNames, EveryValueHasItsOwnNameAndOthersNone) {
    std::set<std::string_view> requests;
    for (int r = 0; r <= 6; ++r) requests.insert(DfuRequestName(static_cast<DfuRequest>(r)));
    EXPECT_EQ(requests.size(), 7u);
    EXPECT_FALSE(requests.contains(""));
    EXPECT_EQ(DfuRequestName(DfuRequest::Download), "DFU_DNLOAD");
    EXPECT_EQ(DfuRequestName(static_cast<DfuRequest>(7)), "");

    std::set<std::string_view> states;
    for (int s = 0; s <= 10; ++s) states.insert(DfuStateName(static_cast<DfuState>(s)));
    EXPECT_EQ(states.size(), 11u);
    EXPECT_FALSE(states.contains(""));
    EXPECT_EQ(DfuStateName(static_cast<DfuState>(11)), "");

    std::set<std::string_view> statuses;
    for (int s = 0; s <= 0x0F; ++s) statuses.insert(DfuStatusName(static_cast<DfuStatus>(s)));
    EXPECT_EQ(statuses.size(), 16u);
    EXPECT_FALSE(statuses.contains(""));
    EXPECT_EQ(DfuStatusName(static_cast<DfuStatus>(0x10)), "");

    EXPECT_EQ(DfuseCommandName(DfuseCommand::SetAddressPointer), "SET_ADDRESS_POINTER");
    EXPECT_EQ(DfuseCommandName(static_cast<DfuseCommand>(0x22)), "");
}

// In 0x1FFF7A10 all four bytes differ, so a wrong byte order shows. Mass erase and sector erase
// share the code 0x41 and differ just in length: dropping the address would turn a sector erase
// into a mass erase.
TEST(DfuseCommands, CarryTheAddressLittleEndianAfterTheCommandByte) {
    EXPECT_EQ(SetAddressPointerCommand(0x08020000), (std::array<std::uint8_t, 5>{0x21, 0x00, 0x00, 0x02, 0x08}));
    EXPECT_EQ(EraseSectorCommand(0x1FFF7A10), (std::array<std::uint8_t, 5>{0x41, 0x10, 0x7A, 0xFF, 0x1F}));
    EXPECT_EQ(MassEraseCommand(), (std::array<std::uint8_t, 1>{0x41}));
    EXPECT_EQ(ReadUnprotectCommand(), (std::array<std::uint8_t, 1>{0x92}));
}

struct StatusReplyCase {
    const char* name;
    Bytes reply;
    std::optional<DfuStatusReply> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Failures then show the case name rather than a dump of its bytes.
void PrintTo(const StatusReplyCase& c, std::ostream* os) { *os << c.name; }

class DecodeStatusReplyTable : public ::testing::TestWithParam<StatusReplyCase> {};

// The length must be exactly six; five and seven bytes are both refused.
TEST_P(DecodeStatusReplyTable, ReadsSixBytesOrNothing) {
    const StatusReplyCase& c = GetParam();
    EXPECT_EQ(DecodeStatusReply(c.reply), c.expected);
}

// The poll time is read low byte first, so 01 02 03 becomes 0x030201. Status and state codes
// without a name are kept as numbers, so that errors can show them.
INSTANTIATE_TEST_SUITE_P(
    Replies, DecodeStatusReplyTable,
    ::testing::Values(
        StatusReplyCase{"DownloadBusy", {0x00, 0x64, 0x00, 0x00, 0x04, 0x00},
                        DfuStatusReply{DfuStatus::Ok, 100, DfuState::DownloadBusy, 0}},
        StatusReplyCase{"PollTimeoutUsesAll24Bits", {0x00, 0x01, 0x02, 0x03, 0x05, 0x00},
                        DfuStatusReply{DfuStatus::Ok, 0x030201, DfuState::DownloadIdle, 0}},
        StatusReplyCase{"ErrorWithString", {0x04, 0xFF, 0xFF, 0xFF, 0x0A, 0x07},
                        DfuStatusReply{DfuStatus::ErrErase, 0xFFFFFF, DfuState::Error, 7}},
        StatusReplyCase{"UnnamedValuesKept", {0x3C, 0x00, 0x00, 0x00, 0xEE, 0x00},
                        DfuStatusReply{static_cast<DfuStatus>(0x3C), 0, static_cast<DfuState>(0xEE), 0}},
        StatusReplyCase{"Empty", {}, std::nullopt},
        StatusReplyCase{"Short", {0x00, 0x00, 0x00, 0x00, 0x02}, std::nullopt},
        StatusReplyCase{"Long", {0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct DescriptorCase {
    const char* name;
    Bytes bytes;
    std::optional<DfuFunctionalDescriptor> expected;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class DecodeFunctionalDescriptorTable : public ::testing::TestWithParam<DescriptorCase> {};

// The first byte is the descriptor's own length and the second its type, 0x21. Fields are read
// within that length, even when more bytes follow.
TEST_P(DecodeFunctionalDescriptorTable, ReadsFieldsWithinBLength) {
    const DescriptorCase& c = GetParam();
    EXPECT_EQ(DecodeFunctionalDescriptor(c.bytes), c.expected);
}

// Words are low byte first: E8 03 is 1000 and 40 00 is 64. In the seven-byte form the 1A 01 that
// follows lies outside the descriptor, so the version stays 0. Extra bytes are ignored, but a
// length below seven or beyond the bytes given is refused.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, DecodeFunctionalDescriptorTable,
    ::testing::Values(
        DescriptorCase{"DfuseBootLoader", {0x09, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x08, 0x1A, 0x01},
                       DfuFunctionalDescriptor{0x0B, 0x00FF, 0x0800, 0x011A}},
        DescriptorCase{"PlainDfu11", {0x09, 0x21, 0x07, 0xE8, 0x03, 0x40, 0x00, 0x10, 0x01},
                       DfuFunctionalDescriptor{0x07, 1000, 64, 0x0110}},
        DescriptorCase{"SevenByteFormHasNoVersion", {0x07, 0x21, 0x01, 0x00, 0x00, 0x00, 0x04, 0x1A, 0x01},
                       DfuFunctionalDescriptor{0x01, 0, 0x0400, 0}},
        DescriptorCase{"BytesAfterBLengthIgnored", {0x09, 0x21, 0x0B, 0x00, 0x00, 0x00, 0x08, 0x1A, 0x01, 0x55},
                       DfuFunctionalDescriptor{0x0B, 0, 0x0800, 0x011A}},
        DescriptorCase{"WrongType", {0x09, 0x04, 0x0B, 0xFF, 0x00, 0x00, 0x08, 0x1A, 0x01}, std::nullopt},
        DescriptorCase{"BLengthBeyondBytes", {0x09, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x08, 0x1A}, std::nullopt},
        DescriptorCase{"BLengthTooSmall", {0x06, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x08, 0x1A, 0x01}, std::nullopt},
        DescriptorCase{"TooFewBytes", {0x09, 0x21, 0x0B}, std::nullopt},
        DescriptorCase{"Empty", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DfuFunctionalDescriptor, AttributeBits) {
    const DfuFunctionalDescriptor upload{0x02, 0, 0, 0};
    EXPECT_TRUE(upload.CanUpload());
    EXPECT_FALSE(upload.CanDownload());
    const DfuFunctionalDescriptor all{0x0F, 0, 0, 0};
    EXPECT_TRUE(all.CanDownload() && all.CanUpload() && all.ManifestationTolerant() && all.WillDetach());
}

// The cases sit on both sides of the accepted range: 0x0119 and 0x0120 fail, while 0x011A and
// 0x011F pass. Zero gets its own answer, so a descriptor without a version is not taken for an
// unsupported one.
TEST(CheckDfuVersion, AcceptsOnlyDfuse11aAndSaysNothingForZero) {
    EXPECT_EQ(CheckDfuVersion(0x0110), DfuVersionCheck::Unsupported);
    EXPECT_EQ(CheckDfuVersion(0x0119), DfuVersionCheck::Unsupported);
    EXPECT_EQ(CheckDfuVersion(0x011A), DfuVersionCheck::Dfuse);
    EXPECT_EQ(CheckDfuVersion(0x011C), DfuVersionCheck::Dfuse);
    EXPECT_EQ(CheckDfuVersion(0x011F), DfuVersionCheck::Dfuse);
    EXPECT_EQ(CheckDfuVersion(0x0120), DfuVersionCheck::Unsupported);
    EXPECT_EQ(CheckDfuVersion(0x1A01), DfuVersionCheck::Unsupported);  // byte order swapped
    EXPECT_EQ(CheckDfuVersion(0), DfuVersionCheck::NotReported);
}

}  // namespace
}  // namespace qv::dfu
