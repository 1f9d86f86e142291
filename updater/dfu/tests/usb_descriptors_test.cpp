// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/usb_descriptors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qv::dfu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, which matters because a functional descriptor is matched to
// the interface that comes before it.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A configuration header whose wTotalLength counts itself and `rest`.
Bytes WithHeader(const Bytes& rest) {
    // The header's own 9 bytes count towards the total, which is then stored low byte first. With
    // a 9-byte interface and a 9-byte functional descriptor the total is 27, stored as 0x1B, 0x00.
    const auto total = static_cast<std::uint16_t>(9 + rest.size());
    // The interface count after the length is fixed at 1, whatever `rest` holds.
    Bytes header{9, 2, static_cast<std::uint8_t>(total & 0xFF), static_cast<std::uint8_t>(total >> 8), 1, 1, 0, 0x80, 50};
    return Concat({header, rest});
}

// The fixed 0 after the alternate number is the endpoint count. `stringIndex` refers to the string
// descriptor that names the alternate setting.
Bytes Interface(std::uint8_t number, std::uint8_t alternate, std::uint8_t cls, std::uint8_t subclass,
                std::uint8_t protocol, std::uint8_t stringIndex) {
    return {9, 4, number, alternate, 0, cls, subclass, protocol, stringIndex};
}

// Class 0xFE with subclass 1 means device firmware upgrade, and protocol 2 marks DFU mode.
// Protocol 1 is the run-time interface, which the parser has to pass over.
Bytes DfuInterface(std::uint8_t alternate, std::uint8_t stringIndex) {
    return Interface(0, alternate, 0xFE, 1, 2, stringIndex);
}

// Download, upload, will-detach; 255 ms detach, 2048-byte transfers, DfuSe 1.1a.
const Bytes kFunctional{9, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x08, 0x1A, 0x01};

// Reports a refusal as a non-fatal failure and returns an empty configuration, so the comparisons
// in the calling test still run and may fail too.
DfuConfiguration Parsed(const Bytes& bytes) {
    const DfuConfigurationResult result = ParseDfuConfiguration(bytes);
    if (const auto* refusal = std::get_if<DescriptorRefusal>(&result)) {
        ADD_FAILURE() << refusal->reason << " at " << refusal->offset;
        return {};
    }
    return std::get<DfuConfiguration>(result);
}

// The single functional descriptor follows the last alternate setting but applies to the three of
// them together, so the result holds one functional descriptor beside the list.
TEST(DfuConfigurationTest, ListsEveryAlternateOfTheDfuInterfaceWithItsFunctionalDescriptor) {
    const DfuConfiguration configuration =
        Parsed(WithHeader(Concat({DfuInterface(0, 4), DfuInterface(1, 5), DfuInterface(2, 6), kFunctional})));
    const std::vector<DfuAlternateSetting> expected{{0, 0, 4}, {0, 1, 5}, {0, 2, 6}};
    EXPECT_EQ(configuration.alternates, expected);
    // Decoded from kFunctional: FF 00 gives 255 ms, 00 08 gives 2048 bytes and 1A 01 gives 0x011A.
    EXPECT_EQ(configuration.functional, (DfuFunctionalDescriptor{0x0B, 255, 2048, 0x011A}));
}

TEST(DfuConfigurationTest, IgnoresOtherInterfacesAndTheirClassDescriptors) {
    // A run-time DFU interface (protocol 1) and a vendor interface with a
    // 0x21-typed descriptor of its own (as HID has) come before the DFU one.
    const Bytes foreignClassDescriptor{9, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    // An endpoint descriptor is 7 bytes long, so the walk must step by each descriptor's own
    // length and not by a fixed 9.
    const Bytes endpoint{7, 5, 0x81, 2, 0x40, 0x00, 0};
    const DfuConfiguration configuration = Parsed(WithHeader(Concat({
        Interface(0, 0, 0xFF, 0, 0, 2), foreignClassDescriptor, endpoint,
        Interface(1, 0, 0xFE, 1, 1, 3), foreignClassDescriptor,
        Interface(2, 0, 0xFE, 1, 2, 7), kFunctional,
    })));
    EXPECT_EQ(configuration.alternates, (std::vector<DfuAlternateSetting>{{2, 0, 7}}));
    // The foreign descriptor would decode to a transfer size of 0, so 2048 shows that the one
    // after the DFU-mode interface was used.
    EXPECT_EQ(configuration.functional.transferSize, 2048);
}

TEST(DfuConfigurationTest, BytesPastTotalLengthAreNotRead) {
    // The total stays at 27 while the buffer grows to 28, so the walk has to be bounded by the
    // header's total and not by the buffer size.
    Bytes bytes = WithHeader(Concat({DfuInterface(0, 4), kFunctional}));
    bytes.push_back(0);  // a zero bLength would be refused if it were walked
    EXPECT_EQ(Parsed(bytes).alternates.size(), 1u);
}

// The 7-byte form ends after the transfer size (00 04, so 1024) and has no version field. It is
// accepted, and the version reads as 0.
TEST(DfuConfigurationTest, ShortFunctionalDescriptorReadsWithoutVersion) {
    const Bytes shortFunctional{7, 0x21, 0x01, 0x00, 0x00, 0x00, 0x04};
    const DfuConfiguration configuration = Parsed(WithHeader(Concat({DfuInterface(0, 4), shortFunctional})));
    EXPECT_EQ(configuration.functional.transferSize, 1024);
    EXPECT_EQ(configuration.functional.dfuVersion, 0);
}

// `reason` must equal the parser's text exactly, so rewording a message there means changing it
// here.
struct MalformedConfiguration {
    const char* name;
    Bytes bytes;
    std::string reason;
};

class MalformedConfigurationTest : public testing::TestWithParam<MalformedConfiguration> {};

TEST_P(MalformedConfigurationTest, IsRefusedWithItsReason) {
    const MalformedConfiguration& c = GetParam();
    const DfuConfigurationResult result = ParseDfuConfiguration(c.bytes);
    // Must be fatal, because std::get would throw on a result that was accepted.
    ASSERT_TRUE(std::holds_alternative<DescriptorRefusal>(result));
    const auto& refusal = std::get<DescriptorRefusal>(result);
    EXPECT_EQ(refusal.reason, c.reason);
    // The offset may equal the size when the fault is that bytes are missing. For the empty blob
    // that leaves 0 as the one permitted value.
    EXPECT_LE(refusal.offset, c.bytes.size());
}

// Takes its own copy, so shared constants stay intact. `drop` must not exceed the size, or the
// unsigned subtraction wraps.
Bytes Truncated(Bytes bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Overwrites only the claimed length and leaves the real size alone, so the two can disagree. The
// blob needs at least 4 bytes.
Bytes WithTotalLength(Bytes bytes, std::uint16_t total) {
    bytes[2] = static_cast<std::uint8_t>(total & 0xFF);
    bytes[3] = static_cast<std::uint8_t>(total >> 8);
    return bytes;
}

// The smallest accepted configuration here, 27 bytes. It has to stay below kFunctional, since
// objects with dynamic initialisation in one source file are initialised in order of definition.
const Bytes kGood = WithHeader(Concat({DfuInterface(0, 4), kFunctional}));

// Damaged descriptors are mostly appended behind a complete DFU interface, so the parser has to
// walk to the end and may not stop once it has what it needs. WithHeader recounts the total, which
// leaves the descriptor as the only fault: {9, 4, 0} claims 9 bytes where 3 remain. A length of 0
// must be refused because the walk would otherwise never advance.
INSTANTIATE_TEST_SUITE_P(
    Blobs, MalformedConfigurationTest,
    testing::Values(
        MalformedConfiguration{"Empty", {}, "configuration header shorter than 9 bytes"},
        MalformedConfiguration{"HeaderCut", Bytes(kGood.begin(), kGood.begin() + 8),
                               "configuration header shorter than 9 bytes"},
        MalformedConfiguration{"DeviceDescriptorType", [] { Bytes b = kGood; b[1] = 1; return b; }(),
                               "not a configuration descriptor"},
        MalformedConfiguration{"HeaderLengthBelowNine", [] { Bytes b = kGood; b[0] = 4; return b; }(),
                               "configuration header bLength below 9"},
        MalformedConfiguration{"TotalBelowHeader", WithTotalLength(kGood, 5), "wTotalLength shorter than the header"},
        MalformedConfiguration{"TotalPastReceived", Truncated(kGood, 1),
                               "wTotalLength claims more bytes than were received"},
        MalformedConfiguration{"TotalLengthHuge", WithTotalLength(kGood, 0xFFFF),
                               "wTotalLength claims more bytes than were received"},
        MalformedConfiguration{"ZeroLengthDescriptor",
                               WithHeader(Concat({DfuInterface(0, 4), kFunctional, Bytes{0, 4}})),
                               "descriptor length below 2"},
        MalformedConfiguration{"DescriptorPastTotal",
                               WithHeader(Concat({DfuInterface(0, 4), kFunctional, Bytes{9, 4, 0}})),
                               "descriptor runs past wTotalLength"},
        MalformedConfiguration{"LoneByteAtEnd", WithHeader(Concat({DfuInterface(0, 4), kFunctional, Bytes{9}})),
                               "truncated descriptor header"},
        MalformedConfiguration{"ShortInterface", WithHeader(Concat({Bytes{5, 4, 0, 0, 0}, kFunctional})),
                               "interface descriptor shorter than 9 bytes"},
        MalformedConfiguration{"NoDfuInterface", WithHeader(Concat({Interface(0, 0, 0xFE, 1, 1, 4), kFunctional})),
                               "no DFU-mode interface"},
        MalformedConfiguration{"NoFunctionalDescriptor", WithHeader(DfuInterface(0, 4)),
                               "no DFU functional descriptor"},
        MalformedConfiguration{"FunctionalTooShort",
                               WithHeader(Concat({DfuInterface(0, 4), Bytes{5, 0x21, 0x01, 0x00, 0x00}})),
                               "malformed DFU functional descriptor"}),
    [](const testing::TestParamInfo<MalformedConfiguration>& info) { return std::string(info.param.name); });

// A host first reads just the 9-byte header and then asks for the full length, so nine bytes must
// be enough to learn 27. Eight bytes, a total of 3, which is less than the header itself, and a
// wrong descriptor type all give no length.
TEST(ConfigurationTotalLengthTest, ReadsTheLengthToAskForNext) {
    EXPECT_EQ(ConfigurationTotalLength(Bytes(kGood.begin(), kGood.begin() + 9)), kGood.size());
    EXPECT_EQ(ConfigurationTotalLength(Bytes(kGood.begin(), kGood.begin() + 8)), std::nullopt);
    EXPECT_EQ(ConfigurationTotalLength(WithTotalLength(kGood, 3)), std::nullopt);
    EXPECT_EQ(ConfigurationTotalLength([] { Bytes b = kGood; b[1] = 4; return b; }()), std::nullopt);
}

// Vendor, product and release are stored low byte first: 83 04 is 0x0483, 11 DF is 0xDF11 and 00
// 22 is 0x2200. The final 1, 2, 3, 1 are the three string indexes and the configuration count.
const Bytes kDeviceDescriptor{18, 1, 0x00, 0x02, 0, 0, 0, 64, 0x83, 0x04, 0x11, 0xDF, 0x00, 0x22, 1, 2, 3, 1};

TEST(DeviceDescriptorTest, DecodesIdentity) {
    const DeviceDescriptorResult result = DecodeDeviceDescriptor(kDeviceDescriptor);
    ASSERT_TRUE(std::holds_alternative<UsbDeviceDescriptor>(result));
    EXPECT_EQ(std::get<UsbDeviceDescriptor>(result), (UsbDeviceDescriptor{0x0483, 0xDF11, 0x2200, 1, 2, 3, 1}));
}

// Each blob breaks one rule: 17 bytes that claim 18, 18 bytes that claim 17, a configuration type
// in place of the device type, and no bytes at all.
TEST(DeviceDescriptorTest, RefusesWrongLengthOrType) {
    const Bytes shortBlob(kDeviceDescriptor.begin(), kDeviceDescriptor.end() - 1);
    Bytes wrongLength = kDeviceDescriptor;
    wrongLength[0] = 17;
    Bytes wrongType = kDeviceDescriptor;
    wrongType[1] = 2;
    for (const Bytes& bytes : {shortBlob, wrongLength, wrongType, Bytes{}}) {
        EXPECT_TRUE(std::holds_alternative<DescriptorRefusal>(DecodeDeviceDescriptor(bytes)));
    }
}

}  // namespace
}  // namespace qv::dfu
