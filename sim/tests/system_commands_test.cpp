// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Group 3: identity, versions, modes, calibration, zero calibration, banner, FPGA update.
#include <gtest/gtest.h>

#include "request_builder.h"

namespace qv::sim {
namespace {

using test::Ask;
using test::Req;
using test::Send;
using test::TextAt;

// Drives an Instrument in process with raw request packets and checks both the reply bytes and the
// state behind them. Req builds a packet from group, direction (1 asks, 0 sets), code, payload and
// sometimes a total size; Ask returns the reply, while Send shows whether the packet was ignored
// or answered. Set payloads start at byte 5; replies echo the code in byte 3 and carry data from
// byte 4. Tests that write usually read back through the state, a query or both, and the FPGA
// tests also depend on packet order.
constexpr std::uint8_t kSys = 3;

TEST(SystemCommands, QueriesAnswerFromTheState) {
    InstrumentState s = DefaultInstrumentState();
    s.uniqueId = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    s.name = "BENCH";
    s.serial = "SN-42";
    s.armVersion = "2023010203";
    s.fpgaVersion = 7;
    s.capability = 0x01;
    s.workType = 9;
    Instrument m(s);

    auto id = Ask(m, Req(kSys, 1, 1));
    ASSERT_EQ(id.size(), 64u);
    EXPECT_EQ(id[3], 1);
    // The unique id fills reply bytes 4 to 15, which is why the name starts at 16.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(id[4 + i], i);
    EXPECT_EQ(TextAt(id, 16), "BENCH");

    EXPECT_EQ(Ask(m, Req(kSys, 1, 0))[4], 9);
    EXPECT_EQ(Ask(m, Req(kSys, 1, 7))[4], 0x01);
    EXPECT_EQ(TextAt(Ask(m, Req(kSys, 1, 9)), 4), "SN-42");
    EXPECT_EQ(TextAt(Ask(m, Req(kSys, 1, 10)), 4), "2023010203");
    EXPECT_EQ(Ask(m, Req(kSys, 1, 12))[4], 7);

    // The automotive variant puts its prefix before the version.
    m.state().capability = 0x03;
    EXPECT_EQ(TextAt(Ask(m, Req(kSys, 1, 10)), 4), "AUT2023010203");
    EXPECT_EQ(Ask(m, Req(kSys, 1, 7))[4], 0x03);
}

TEST(SystemCommands, SetsAreStoredAndReadBack) {
    Instrument m;
    EXPECT_FALSE(Send(m, Req(kSys, 0, 0, {0x03})).reply);
    EXPECT_EQ(Ask(m, Req(kSys, 1, 0))[4], 3);

    // 37 is 5 header bytes plus 32 characters, so the serial fills its field with no terminator to
    // mark the end.
    auto sn = Req(kSys, 0, 9, {}, 37);
    const char text[] = "0123456789abcdefghijklmnopqrstuv";  // 32 characters
    for (int i = 0; i < 32; ++i) sn[5 + i] = static_cast<std::uint8_t>(text[i]);
    Send(m, sn);
    EXPECT_EQ(m.state().serial, text);
    EXPECT_EQ(TextAt(Ask(m, Req(kSys, 1, 9)), 4), text);

    Send(m, Req(kSys, 0, 1, {'A', 'B', 'C', 'D', 'E'}));
    EXPECT_EQ(m.state().name, "ABCDE");

    // Keys are reported only while the key test is on.
    m.state().pressedKeys = {1, 19, 5};
    // Three keys are already held in the state, so the 0 here comes from the key test being off,
    // not from an empty list.
    EXPECT_EQ(Ask(m, Req(kSys, 1, 6))[4], 0);
    Send(m, Req(kSys, 0, 5, {1}));
    auto keys = Ask(m, Req(kSys, 1, 6));
    EXPECT_EQ(keys[4], 1);
    EXPECT_EQ(keys[5], 19);
    EXPECT_EQ(keys[6], 5);
    EXPECT_EQ(keys[7], 0);
    Send(m, Req(kSys, 0, 5, {0}));
    EXPECT_FALSE(m.state().keyTest);

    Send(m, Req(kSys, 0, 13, {1}));
    EXPECT_EQ(m.state().generator.option, 1);
}

TEST(SystemCommands, CalibrationWritesAndReads) {
    Instrument m;
    auto t0 = Req(kSys, 0, 6, {}, 21);
    for (int i = 0; i < 8; ++i) {
        // Each entry is two bytes, low byte first: for i = 0 the bytes 1 and 0x04 give 0x0401.
        // Eight entries after the 5 header bytes make the packet size of 21.
        t0[5 + 2 * i] = static_cast<std::uint8_t>(i + 1);
        t0[6 + 2 * i] = 0x04;
    }
    Send(m, t0);
    EXPECT_EQ(m.state().calibration.table0[0], 0x0401);
    EXPECT_EQ(m.state().calibration.table0[7], 0x0408);

    // Type 1: -0.25 and 2.0 as the library sends them.
    Send(m, Req(kSys, 0, 7, {0xC3, 0x09, 0x00, 0x08, 1}));
    // The fifth payload byte carries the sign separately. The query below compares just the four
    // value bytes, so the sign is checked in the state.
    EXPECT_TRUE(m.state().calibration.type1Negative);
    auto r1 = Ask(m, Req(kSys, 1, 13));
    EXPECT_EQ(r1[3], 13);
    EXPECT_EQ((std::vector<std::uint8_t>{r1[4], r1[5], r1[6], r1[7]}),
              (std::vector<std::uint8_t>{0xC3, 0x09, 0x00, 0x08}));

    // Type 2 (code 8) and type 3 (code 14) come back together from code 14.
    Send(m, Req(kSys, 0, 8, {0x00, 0x06}, 7));
    Send(m, Req(kSys, 0, 14, {0x34, 0x12}, 7));
    auto r2 = Ask(m, Req(kSys, 1, 14));
    EXPECT_EQ((std::vector<std::uint8_t>{r2[4], r2[5], r2[6], r2[7]}),
              (std::vector<std::uint8_t>{0x00, 0x06, 0x34, 0x12}));

    // A short type 0 packet is ignored, not half-applied.
    auto shortT0 = Req(kSys, 0, 6, {9, 9}, 12);
    EXPECT_TRUE(Send(m, shortT0).ignored);
    // Had the two 9s been applied, this entry would now read 0x0909.
    EXPECT_EQ(m.state().calibration.table0[0], 0x0401);
}

TEST(SystemCommands, ZeroCalibrationBlockTravelsInPacketsOfForty) {
    Instrument m;
    std::vector<std::uint8_t> block(100);
    for (int i = 0; i < 100; ++i) block[i] = static_cast<std::uint8_t>(i + 1);
    for (std::uint8_t p = 1; p <= 3; ++p) {
        const std::size_t size = p < 3 ? 40 : 20;
        // Byte 5 holds the packet number, counted from 1, and the data follows from byte 6, hence
        // size + 6. The 100 bytes travel as 40, 40 and 20.
        auto r = Req(kSys, 0, 11, {p}, size + 6);
        std::copy(block.begin() + (p - 1) * 40, block.begin() + (p - 1) * 40 + size, r.begin() + 6);
        Send(m, r);
    }
    EXPECT_EQ(m.state().zeroCalibration, block);

    auto first = Ask(m, Req(kSys, 1, 11, {1}));
    EXPECT_EQ(first[3], 11);
    // Replies give the length of the whole block in byte 4, not of this part, and data from byte
    // 5. Packet 1 therefore ends at byte 44 with value 40.
    EXPECT_EQ(first[4], 100);
    EXPECT_EQ(first[5], 1);
    EXPECT_EQ(first[44], 40);
    auto third = Ask(m, Req(kSys, 1, 11, {3}));
    EXPECT_EQ(third[4], 100);
    // Packet 3 starts at block offset 80, whose value is 81. Its 20 bytes end at reply byte 24,
    // and the rest is zero.
    EXPECT_EQ(third[5], 81);
    EXPECT_EQ(third[24], 100);
    EXPECT_EQ(third[25], 0);

    // A new write starts over at packet 1; packets past 255 bytes are refused.
    Send(m, Req(kSys, 0, 11, {1, 7, 7}, 8));
    EXPECT_EQ(m.state().zeroCalibration, (std::vector<std::uint8_t>{7, 7}));
    // 46 bytes carry 40 of data, and packet 7 would put them at offsets 240 to 279. Packet 0 is
    // refused as well, for writes and reads, because numbering starts at 1.
    EXPECT_TRUE(Send(m, Req(kSys, 0, 11, {7}, 46)).ignored);
    EXPECT_TRUE(Send(m, Req(kSys, 0, 11, {0}, 46)).ignored);
    EXPECT_TRUE(Send(m, Req(kSys, 1, 11, {0})).ignored);
}

TEST(SystemCommands, BannerLines) {
    Instrument m;
    auto r = Req(kSys, 0, 12, {4, 1, 'A', 'B', 'C'}, 30);
    Send(m, r);
    EXPECT_EQ(m.state().banner[2], "ABC");
    Send(m, Req(kSys, 0, 12, {4, 0, 'X'}, 30));
    // A second payload byte of 0 clears the line, and the 'X' sent along with it is not stored.
    EXPECT_EQ(m.state().banner[2], "");
    EXPECT_TRUE(Send(m, Req(kSys, 0, 12, {7, 1, 'X'}, 30)).ignored);  // line 255
}

// Builds data packet i, counted from 0: 5 header bytes, 48 data bytes and a last-packet flag in
// byte 53. The second loop condition stops at the end of the bitstream, so for 100 bytes packet 2
// copies just offsets 96 to 99 and leaves the remainder as padding.
std::vector<std::uint8_t> FpgaPacket(const std::vector<std::uint8_t>& bits, std::size_t i, bool last) {
    auto r = Req(kSys, 0, 4, {}, 54);
    for (std::size_t k = 0; k < 48 && 48 * i + k < bits.size(); ++k) r[5 + k] = bits[48 * i + k];
    r[53] = last ? 1 : 0;
    return r;
}

// Sends both preparations, codes 2 and then 3, before any data, since data is ignored without
// them. The packet count rounds up, so 100 bytes take 3 packets, and the flag on the final one
// completes the update. An empty bitstream sends no data packet and so never completes.
void UpdateFpga(Instrument& m, const std::vector<std::uint8_t>& bits) {
    Send(m, Req(kSys, 0, 2));
    Send(m, Req(kSys, 0, 3));
    const std::size_t count = (bits.size() + 47) / 48;
    for (std::size_t i = 0; i < count; ++i) Send(m, FpgaPacket(bits, i, i + 1 == count));
}

TEST(SystemCommands, FpgaUpdateTakesTheVersionFromTheBitstream) {
    Instrument m;
    std::vector<std::uint8_t> bits(100, 0xAB);
    const char marker[] = "QVFPGAVER";
    // Copies nine characters without the terminator to offsets 60 to 68, so the version byte must
    // sit at 69.
    std::copy(marker, marker + 9, bits.begin() + 60);
    bits[69] = 42;
    UpdateFpga(m, bits);
    EXPECT_EQ(m.state().fpgaVersion, 42);
    EXPECT_EQ(m.state().fpga.completed, 1u);
    ASSERT_EQ(m.state().fpga.lastBitstream.size(), 144u);  // three packets, padding kept
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), m.state().fpga.lastBitstream.begin()));
    EXPECT_EQ(Ask(m, Req(kSys, 1, 12))[4], 42);

    // Without the marker the version stays.
    UpdateFpga(m, std::vector<std::uint8_t>(49, 1));
    EXPECT_EQ(m.state().fpgaVersion, 42);
    // An update without a marker still counts as completed; 49 bytes take two packets, stored as
    // 96 bytes with padding.
    EXPECT_EQ(m.state().fpga.completed, 2u);
    EXPECT_EQ(m.state().fpga.lastBitstream.size(), 96u);
}

TEST(SystemCommands, FpgaDataOutsideAnUpdateIsIgnored) {
    Instrument m;
    // Holds a valid marker and version 99 in a packet flagged as last, so accepting it by mistake
    // would show up in the version.
    std::vector<std::uint8_t> bits = {'Q', 'V', 'F', 'P', 'G', 'A', 'V', 'E', 'R', 99};
    EXPECT_TRUE(Send(m, FpgaPacket(bits, 0, true)).ignored);
    // The second preparation alone does not open an update either.
    Send(m, Req(kSys, 0, 3));
    EXPECT_TRUE(Send(m, FpgaPacket(bits, 0, true)).ignored);
    EXPECT_EQ(m.state().fpga.ignoredPackets, 2u);
    EXPECT_EQ(m.state().fpgaVersion, 3);
}

TEST(FpgaVersionRule, MarkerFollowedByTheVersionByte) {
    struct Case {
        std::string bits;
        std::optional<std::uint8_t> version;
    };
    // A hex escape runs on through every following hex digit. "\x07rest" works because r is not
    // one; text starting with a to f would be absorbed into the version byte.
    const Case cases[] = {
        {"QVFPGAVER\x05", 5},
        {"xxQVFPGAVER\x07rest QVFPGAVER\x09", 7},  // the first marker counts
        {"QVFPGAVER", std::nullopt},                // no byte after it
        {"QVFPGAVE\x05", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bits(c.bits.begin(), c.bits.end());
        EXPECT_EQ(Instrument::FpgaVersionOfBitstream(bits), c.version) << c.bits;
    }
}

TEST(SystemCommands, FactorySetupRestoresTheScope) {
    Instrument m;
    // Both values are moved off their defaults first, so the checks below can't pass unless the
    // setup request restores them.
    m.state().scope[14] = 3;
    m.state().triggerHPosNegative = true;
    Send(m, Req(kSys, 0, 10));
    EXPECT_EQ(m.state().scope, DefaultScopeBlock());
    EXPECT_FALSE(m.state().triggerHPosNegative);
    EXPECT_EQ(m.state().counters.factorySetups, 1u);
}

}  // namespace
}  // namespace qv::sim
