// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "QVHardDll.h"
#include "services/fpga_update.h"
#include "services_test_util.h"

namespace qv::hard::test {
namespace {

using FpgaUpdateTest = UsbServicesTest;

// Runs the FPGA update against a fake USB instrument. A valid call sends two preparation requests,
// waits 3000 on the clock, then streams the data in packets of 48 bytes with the last one flagged.
// The call stops at the first failed send and reads no replies. Responders in these tests react to
// each recorded chunk, which lets them fail or unplug the instrument at a chosen point.
std::vector<std::uint8_t> Bitstream(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    // Since 7 is odd, the pattern repeats only after 256 bytes, so neighbouring packets differ and
    // a wrong offset shows.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return b;
}

TEST_F(FpgaUpdateTest, WrongGuardSendsNothing) {
    const auto data = Bitstream(96);
    // A plain length without the guard is refused as well, before the wait could begin.
    EXPECT_EQ(dsoUpdateFPGA(kDev, data.data(), 96), 0);
    EXPECT_EQ(dsoUpdateFPGA(kDev, data.data(), (0xA5Du << 20) | 96), 0);
    EXPECT_TRUE(chunks().empty());
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(FpgaUpdateTest, PreparesWaitsThenStreamsFlaggedPackets) {
    const auto data = Bitstream(49);
    EXPECT_EQ(dsoUpdateFPGA(kDev, data.data(), QV_FPGA_TAGGED_LENGTH(49)), 1);
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{3000}));
    const auto sent = chunks();
    // Two preparation requests and two packets, as 49 bytes exceed one packet by a single byte.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Bytes{0, 10, 3, 0, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1], (Bytes{0, 10, 3, 0, 3, 0, 0, 0, 0, 0}));
    const std::uint8_t header[] = {0, 54, 3, 0, 4};
    Bytes first(54, 0);
    std::copy(std::begin(header), std::end(header), first.begin());
    std::copy(data.begin(), data.begin() + 48, first.begin() + 5);
    EXPECT_EQ(sent[2], first);
    Bytes second(54, 0);
    std::copy(std::begin(header), std::end(header), second.begin());
    second[5] = data[48];
    second[53] = 1;
    EXPECT_EQ(sent[3], second);
    EXPECT_TRUE(inst().ReadLengths().empty());
}

TEST_F(FpgaUpdateTest, EmptyBitstreamStillPreparesAndWaits) {
    // Null is accepted when the length is 0, because there is no data to read.
    EXPECT_EQ(dsoUpdateFPGA(kDev, nullptr, QV_FPGA_TAGGED_LENGTH(0)), 1);
    EXPECT_EQ(chunks().size(), 2u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{3000}));
    // A missing bitstream with a length is refused before anything is sent.
    EXPECT_EQ(dsoUpdateFPGA(kDev, nullptr, QV_FPGA_TAGGED_LENGTH(10)), 0);
    EXPECT_EQ(chunks().size(), 2u);
}

TEST_F(FpgaUpdateTest, PreparationFailureStopsBeforeTheWait) {
    const auto data = Bitstream(48);
    inst().SetResponder([](platform::FakeInstrument& self, const Bytes& chunk) {
        // The failure is queued while the first preparation request is handled, so it hits the
        // second one.
        if (chunk[4] == 2) self.QueueWriteFailure();
    });
    EXPECT_EQ(dsoUpdateFPGA(kDev, data.data(), QV_FPGA_TAGGED_LENGTH(48)), 0);
    EXPECT_EQ(chunks().size(), 1u);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(FpgaUpdateTest, UnpluggedAfterTenPacketsStopsAtTheEleventh) {
    const auto data = Bitstream(48 * 20);
    int packets = 0;
    inst().SetResponder([&](platform::FakeInstrument&, const Bytes& chunk) {
        // The tenth packet itself still counts as sent; the instrument is gone when the eleventh
        // is tried.
        if (chunk[4] == 4 && ++packets == 10) usb.bus().Unplug(usb.instrumentPtr());
    });
    EXPECT_EQ(dsoUpdateFPGA(kDev, data.data(), QV_FPGA_TAGGED_LENGTH(data.size())), 0);
    EXPECT_EQ(packets, 10);
    // Two preparation requests plus ten packets.
    EXPECT_EQ(chunks().size(), 12u);
}

TEST_F(FpgaUpdateTest, LargestLengthGivesLastPacketOfFifteenBytes) {
    const auto data = Bitstream(1048575);
    int packets = 0;
    Bytes last;
    inst().SetResponder([&](platform::FakeInstrument& self, const Bytes& chunk) {
        if (chunk[4] == 4) {
            ++packets;
            if (chunk[53] == 1) last = chunk;
        }
        self.ClearRecord();  // keep the record small
    });
    // Calls the inner function directly with a wait that does nothing, so the result is a Status
    // and not 0 or 1.
    EXPECT_EQ(UpdateFpga(DeviceAt(kDev), data.data(), QV_FPGA_TAGGED_LENGTH(1048575), [](std::uint32_t) {}),
              platform::Status::Ok);
    EXPECT_EQ(packets, 21846);
    ASSERT_EQ(last.size(), 54u);
    // The last packet starts at 21845 * 48 = 1048560, so its 15th byte is data index 1048574 and
    // the byte after it is padding.
    EXPECT_EQ(last[5 + 14], data[1048574]);
    EXPECT_EQ(last[5 + 15], 0);
}

}  // namespace
}  // namespace qv::hard::test
