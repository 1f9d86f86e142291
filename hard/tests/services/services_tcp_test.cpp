// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The services over a TCP slot: the same request bytes (start byte 0x55) and
// decoding through a loopback instrument.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "loopback_peer.h"
#include "qv/platform/fake_clock.h"
#include "usb_instrument_setup.h"

namespace qv::hard::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the device services over a real loopback TCP connection to an in-process peer. The fixture
// connects slot 7 and waits until the peer has accepted; a test then queues replies, makes calls
// and compares the bytes the peer received. The peer records requests on its own thread, so a test
// waits for the expected count before it looks at them. Sleeps go to a fake clock.
class ServicesTcpTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kDev = 7;
    SlotReset reset;
    platform::FakeClock clock;
    LoopbackPeer peer;

    void SetUp() override {
        ASSERT_EQ(dsoQVConnectType(kDev, 1, 1), 1);
        ASSERT_EQ(dsoQVSetNetinfo(kDev, LoopbackPeer::kAddress, peer.port()), 1);
        ASSERT_EQ(dsoQVDeviceConnect(kDev), 1);
        ASSERT_TRUE(peer.WaitForAccepted(1));
    }

    // Offsets are not checked against the size, so each must lie inside the reply.
    static Bytes Reply(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint8_t>> at) {
        Bytes b(size, 0);
        for (const auto& [offset, value] : at) b[offset] = value;
        return b;
    }
};

TEST_F(ServicesTcpTest, QueriesAndSetsTravelWithStartByte) {
    peer.QueueReply(Reply(12, {{3, 4}, {6, 3}, {7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 2}}));
    double value = 0;
    std::int16_t function = 0, overRange = 0;
    EXPECT_EQ(dsoGetDMMData(kDev, &value, &function, &overRange), 1);
    EXPECT_DOUBLE_EQ(value, 0.001234);

    // A set waits for no reply, so none is queued. 2000 is 0x07D0 and travels low byte first as D0
    // 07.
    EXPECT_EQ(ddsSDKFre(kDev, 2000, 1), 1000u);

    peer.QueueReply(Reply(10, {{4, 0x03}}));
    EXPECT_EQ(ddsSDKExist(kDev), 1);

    ASSERT_TRUE(peer.WaitForRequests(3));
    const auto requests = peer.Requests();
    EXPECT_EQ(requests[0], (Bytes{0x55, 5, 1, 1, 0}));
    EXPECT_EQ(requests[1], (Bytes{0x55, 10, 2, 0, 1, 0xD0, 0x07, 0, 0, 0}));
    EXPECT_EQ(requests[2], (Bytes{0x55, 10, 3, 1, 7, 0, 0, 0, 0, 0}));
}

TEST_F(ServicesTcpTest, SettingsRecordReportsTcp) {
    Bytes reply(25, 0);
    reply[4 + 4] = 8;
    peer.QueueReply(reply);
    std::uint8_t record[QV_SETTINGS_RECORD_SIZE];
    // The 0xEE fill shows that the two record bytes checked below were really written.
    std::memset(record, 0xEE, sizeof record);
    EXPECT_EQ(dsoQVReadAllSet(kDev, record, 0), 1);
    EXPECT_EQ(record[4], 8);
    EXPECT_EQ(record[21], 1);
    EXPECT_EQ(DeviceAt(kDev).scope.chVolt[0], 8);
}

TEST_F(ServicesTcpTest, DownloadIsOneRequestOf1030Bytes) {
    std::vector<float> samples(512, -0.5f);
    samples[3] = 2.0f;
    EXPECT_EQ(ddsSDKDownload(kDev, 4, samples.data()), 1);
    ASSERT_TRUE(peer.WaitForRequests(1));
    // This request has 0 in its length byte, so the peer cannot tell where it ends and may record
    // it in pieces. The loop therefore watches the raw byte count: six header bytes plus 512
    // two-byte samples make 1030. The wait serves as a pause of up to 10 ms.
    for (int i = 0; i < 100 && peer.Received().size() < 1030; ++i) peer.WaitForRequests(2, 10);
    const Bytes got = peer.Received();
    ASSERT_EQ(got.size(), 1030u);
    // Waveform 4 is sent as 5, and -0.5 becomes +16383 (0x3FFF, low byte first).
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 8), (Bytes{0x55, 0, 2, 0, 7, 5, 0xFF, 0x3F}));  // 16383
    // Sample 3 lies at 6 + 2 * 3 = 12.
    EXPECT_EQ(got[12], 0x01);  // sample 3: 2.0 → -32767 = 0x8001
    EXPECT_EQ(got[13], 0x80);
}

TEST_F(ServicesTcpTest, FpgaUpdateStreamsPacketsPaced) {
    std::vector<std::uint8_t> data(100, 0x5C);
    EXPECT_EQ(dsoUpdateFPGA(kDev, data.data(), QV_FPGA_TAGGED_LENGTH(100)), 1);
    ASSERT_TRUE(peer.WaitForRequests(5));
    const auto requests = peer.Requests();
    EXPECT_EQ(requests[0], (Bytes{0x55, 10, 3, 0, 2, 0, 0, 0, 0, 0}));
    // A 54-byte packet has 48 data bytes between five header bytes and a final byte. 100 = 48 + 48
    // + 4, so here the data ends at 5 + 3 and zeros follow.
    ASSERT_EQ(requests[4].size(), 54u);
    EXPECT_EQ(requests[4][5 + 3], 0x5C);
    EXPECT_EQ(requests[4][5 + 4], 0);
    EXPECT_EQ(requests[4][53], 1);
    const auto sleeps = clock.Sleeps();
    ASSERT_FALSE(sleeps.empty());
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), 3000u), sleeps.end());
}

// No reply is queued, so the peer takes the requests and stays quiet.
TEST_F(ServicesTcpTest, SilentPeerFailsQueriesAndKeepsCaches) {
    char text[33];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(dsoGetArmVersion(kDev, text), 0);
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(ddsSDKAmp(kDev, 0, 0), 0);
    EXPECT_EQ(DeviceAt(kDev).ddsAmplitude, 1000);
}

// Only the connection type is set, with no address and no connect, so each call must fail with its
// own failure value and leave the cached frequency alone.
TEST(ServicesTcpUnconnected, LinkNotSetUpSendsNothing) {
    SlotReset reset;
    ASSERT_EQ(dsoQVConnectType(2, 1, 1), 1);
    EXPECT_EQ(dsoSetDMMType(2, 3), 0);
    EXPECT_EQ(dsoIsAutomotive(2), -12);
    EXPECT_EQ(ddsSDKFre(2, 5, 1), 0u);
    EXPECT_EQ(DeviceAt(2).ddsFrequency, 1000u);
}

}  // namespace
}  // namespace qv::hard::test
