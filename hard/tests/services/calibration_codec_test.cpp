// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/calibration_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qv::hard::calibration {
namespace {

// Checks the calibration byte formats without a device. Floats become fixed point through ToFixed,
// EncodeWrite packs them low byte first into a request whose layout depends on the type, and
// DecodeRead turns reply bytes back into floats. The two directions are not mirror images: writes
// can carry a sign, reads are unsigned. Zero calibration data is split separately into numbered
// packets of at most 40 bytes.
TEST(CalibrationCodec, FixedPointAddsHalfAndTruncatesTowardZero) {
    // Adding half before truncating pulls negative values toward zero: -1.3 * 1024 is -1331.2,
    // plus 0.5 is -1330.7, giving -1330. Values too large for 32 bits saturate, and NaN becomes 0.
    struct Case {
        float value;
        double factor;
        std::int32_t fixed;
    } cases[] = {
        {1.5f, 1024.0, 1536},    {-1.3f, 1024.0, -1330},    {-0.25f, 10000.0, -2499},
        {2.0f, 1024.0, 2048},    {0.0004f, 1024.0, 0},      {-0.0004f, 1024.0, 0},
        {1e30f, 1024.0, std::numeric_limits<std::int32_t>::max()},
        {-1e30f, 1024.0, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 1024.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ToFixed(c.value, c.factor), c.fixed) << c.value;
}

TEST(CalibrationCodec, WriteRequestsByType) {
    const float two[] = {-0.25f, 2.0f};
    const Request t1 = EncodeWrite(1, two);
    EXPECT_EQ(t1.length, 10u);
    const std::vector<std::uint8_t> t1Bytes(t1.bytes.begin(), t1.bytes.begin() + 10);
    // Type 1 sends the first value as a magnitude with its sign in byte 9: -0.25 gives -2499, sent
    // as 0x09C3 with sign 1. The second value uses the factor 1024, so 2.0 is 0x0800.
    EXPECT_EQ(t1Bytes, (std::vector<std::uint8_t>{0, 10, 3, 0, 7, 0xC3, 0x09, 0x00, 0x08, 1}));

    const float positive[] = {0.5f, 0.0f};
    EXPECT_EQ(EncodeWrite(1, positive).bytes[9], 0);
    EXPECT_EQ(EncodeWrite(1, positive).bytes[5], 0x88);  // 5000 = 0x1388
    EXPECT_EQ(EncodeWrite(1, positive).bytes[6], 0x13);

    const float one[] = {1.5f};
    const Request t2 = EncodeWrite(2, one);
    EXPECT_EQ(t2.length, 7u);
    EXPECT_EQ(t2.bytes[1], 7);
    EXPECT_EQ(t2.bytes[4], 8);
    EXPECT_EQ(t2.bytes[5], 0x00);
    EXPECT_EQ(t2.bytes[6], 0x06);
    const Request t3 = EncodeWrite(3, one);
    EXPECT_EQ(t3.bytes[4], 14);
    EXPECT_EQ(t3.bytes[6], 0x06);

    const float eight[] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 3.0f, 4.0f, 63.999f};
    const Request t0 = EncodeWrite(0, eight);
    EXPECT_EQ(t0.length, 21u);
    EXPECT_EQ(t0.bytes[1], 21);
    EXPECT_EQ(t0.bytes[4], 6);
    // Type 0 has no sign byte, so negative values travel as two's complement. The last value,
    // 63.999 * 1024 + 0.5, truncates to 65535, the largest that 16 bits hold.
    const std::uint16_t expect[] = {0, 1024, static_cast<std::uint16_t>(-1023), 512, 2048, 3072, 4096, 65535};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetLe16(&t0.bytes[5 + 2 * i]), expect[i]) << i;
    EXPECT_EQ(t0.bytes[21], 0);

    // An unknown type still gives a 13-byte request with an empty payload. The values are not
    // read, so null is accepted here.
    const Request other = EncodeWrite(9, nullptr);
    EXPECT_EQ(other.length, 13u);
    EXPECT_EQ(other.bytes[1], 13);
    EXPECT_EQ(other.bytes[4], 0);
    for (int i = 5; i < 64; ++i) EXPECT_EQ(other.bytes[i], 0);
}

TEST(CalibrationCodec, ReadRequestsAndUnsignedDecoding) {
    Request r;
    EXPECT_FALSE(EncodeRead(0, r));
    EXPECT_FALSE(EncodeRead(3, r));
    ASSERT_TRUE(EncodeRead(1, r));
    EXPECT_EQ(r.bytes[3], 1);
    EXPECT_EQ(r.bytes[4], 13);
    ASSERT_TRUE(EncodeRead(2, r));
    EXPECT_EQ(r.bytes[4], 14);
    EXPECT_EQ(r.length, 10u);

    Reply reply;
    // The bytes are 10000 and 1024. Type 1 scales them by 0.0001 and 1/1024, so both decode to
    // 1.0; type 2 divides the first by 1024 as well.
    const std::uint8_t data[] = {0x10, 0x27, 0x00, 0x04};
    std::copy(std::begin(data), std::end(data), &reply.bytes[4]);
    float v[2];
    DecodeRead(1, reply, v);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 1.0f);
    DecodeRead(2, reply, v);
    EXPECT_EQ(v[0], 10000.0f / 1024.0f);

    // No sign on the read side: 0xF63D reads as 63037, not as a negative value.
    reply.bytes[4] = 0x3D;
    reply.bytes[5] = 0xF6;
    DecodeRead(1, reply, v);
    EXPECT_EQ(v[0], static_cast<float>(63037 * 0.0001));
}

TEST(CalibrationCodec, ZeroCaliPackets) {
    // The count rounds up: 255 bytes are six full packets and one of 15.
    EXPECT_EQ(ZeroCaliPacketCount(0), 0u);
    EXPECT_EQ(ZeroCaliPacketCount(40), 1u);
    EXPECT_EQ(ZeroCaliPacketCount(41), 2u);
    EXPECT_EQ(ZeroCaliPacketCount(255), 7u);

    std::uint8_t block[40];
    for (int i = 0; i < 40; ++i) block[i] = static_cast<std::uint8_t>(i + 1);
    const Request w = EncodeZeroCaliWrite(3, block, 20);
    // Six header bytes plus 20 data bytes; byte 5 carries the packet number.
    EXPECT_EQ(w.length, 26u);
    EXPECT_EQ(w.bytes[1], 26);
    EXPECT_EQ(w.bytes[3], 0);
    EXPECT_EQ(w.bytes[4], 11);
    EXPECT_EQ(w.bytes[5], 3);
    EXPECT_EQ(w.bytes[6], 1);
    EXPECT_EQ(w.bytes[25], 20);
    EXPECT_EQ(w.bytes[26], 0);

    const Request rd = EncodeZeroCaliRead(2);
    EXPECT_EQ(rd.length, 10u);
    EXPECT_EQ(rd.bytes[3], 1);
    EXPECT_EQ(rd.bytes[4], 11);
    EXPECT_EQ(rd.bytes[5], 2);
}

}  // namespace
}  // namespace qv::hard::calibration
