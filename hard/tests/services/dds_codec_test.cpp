// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/dds_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace qv::hard::dds {
namespace {

// Checks the generator's byte formats without a device: short setting and query requests, packing
// of trapezoid duties, conversion of samples and the two layouts of a 512-sample waveform. Head
// cuts a request to its stated length so that the whole message can be compared at once.
// Multi-byte values travel low byte first in both directions. The TCP form is one header followed
// by all samples, while the USB form repeats a header in every 64-byte slot.
std::vector<std::uint8_t> Head(const Request& r) { return {r.bytes.begin(), r.bytes.begin() + r.length}; }

TEST(DdsCodec, SetRequests) {
    EXPECT_EQ(Head(EncodeFrequency(2000)), (std::vector<std::uint8_t>{0, 10, 2, 0, 1, 0xD0, 0x07, 0, 0, 0}));
    std::int16_t magnitude = 0;
    // The offset is sent as a magnitude with a separate sign byte: -500 becomes 0x01F4 and a 1 in
    // byte 7. The magnitude is also handed back to the caller.
    EXPECT_EQ(Head(EncodeOffset(-500, &magnitude)), (std::vector<std::uint8_t>{0, 10, 2, 0, 3, 0xF4, 0x01, 1, 0, 0}));
    EXPECT_EQ(magnitude, 500);
    EXPECT_EQ(Head(EncodeOffset(300, &magnitude)), (std::vector<std::uint8_t>{0, 10, 2, 0, 3, 0x2C, 0x01, 0, 0, 0}));
    EXPECT_EQ(magnitude, 300);
    // 32768 does not fit in a signed 16-bit value, so the magnitude of the lowest input stays
    // negative.
    EncodeOffset(-32768, &magnitude);
    EXPECT_EQ(magnitude, -32768);
    EXPECT_EQ(Head(EncodeTrapDuty(10, 20, 30)), (std::vector<std::uint8_t>{0, 10, 2, 0, 6, 10, 20, 30, 0, 0}));
    EXPECT_EQ(Head(EncodeWaveType(0x0203)), (std::vector<std::uint8_t>{0, 10, 2, 0, 0, 3, 2, 0, 0, 0}));
    // Unlike the offset, a negative amplitude has no sign byte and travels as two's complement.
    EXPECT_EQ(Head(EncodeAmplitude(-2)), (std::vector<std::uint8_t>{0, 10, 2, 0, 2, 0xFE, 0xFF, 0, 0, 0}));
    // Only the low byte of the duty is sent, so 0x1234 goes out as 0x34.
    EXPECT_EQ(Head(EncodeSquareDuty(0x1234)), (std::vector<std::uint8_t>{0, 10, 2, 0, 4, 0x34, 0, 0, 0, 0}));
    EXPECT_EQ(Head(EncodeRampDuty(50)), (std::vector<std::uint8_t>{0, 10, 2, 0, 5, 50, 0, 0, 0, 0}));
    EXPECT_EQ(Head(EncodeOnOff(true)), (std::vector<std::uint8_t>{0, 10, 2, 0, 8, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Head(EncodeQuery(1)), (std::vector<std::uint8_t>{0, 10, 2, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Head(EncodeOption(1)), (std::vector<std::uint8_t>{0, 10, 3, 0, 13, 1, 0, 0, 0, 0}));
}

TEST(DdsCodec, TrapPacking) {
    // The first value takes the lowest byte and the third the highest: 10, 20 and 30 are 0x0A,
    // 0x14 and 0x1E.
    EXPECT_EQ(PackTrap(10, 20, 30), 0x1E140A);
    EXPECT_EQ(PackTrap(255, 255, 255), 0xFFFFFF);
    // Signed 16-bit values overlap: -1 in a fills every bit.
    EXPECT_EQ(PackTrap(-1, 0, 0), -1);
    // 0x100 shifted by eight bits lands in the third value's byte.
    EXPECT_EQ(PackTrap(0, 0x100, 0), 0x10000);
}

TEST(DdsCodec, SampleConversionNegatesAndClamps) {
    // Samples are scaled by -32767 and truncated toward zero, so 0.5 gives -16383 and 0.00002
    // gives 0. Input beyond 1.0 in either direction is clamped, and NaN becomes 0.
    struct Case {
        float x;
        std::int16_t s;
    } cases[] = {
        {0.5f, -16383}, {-0.5f, 16383}, {1.0f, -32767}, {-1.0f, 32767}, {1.5f, -32767}, {-7.0f, 32767},
        {0.0f, 0},      {std::numeric_limits<float>::infinity(), -32767},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {0.00002f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertSample(c.x), c.s) << c.x;
}

TEST(DdsCodec, ArbitraryWaveformTcpForm) {
    std::int16_t samples[512];
    for (int i = 0; i < 512; ++i) samples[i] = static_cast<std::int16_t>(i * 3 - 700);
    ArbTcpRequest out;
    out.fill(0xEE);
    EncodeArbTcp(9, samples, out);
    EXPECT_EQ((std::vector<std::uint8_t>(out.begin(), out.begin() + 6)), (std::vector<std::uint8_t>{0, 0, 2, 0, 7, 9}));
    for (int i = 0; i < 512; ++i) EXPECT_EQ(static_cast<std::int16_t>(GetLe16(&out[6 + 2 * i])), samples[i]) << i;
}

TEST(DdsCodec, ArbitraryWaveformUsbForm) {
    std::int16_t samples[512];
    for (int i = 0; i < 512; ++i) samples[i] = static_cast<std::int16_t>(i + 1);
    ArbUsbRequest out;
    out.fill(0xEE);
    EncodeArbUsb(4, samples, out);
    int seen = 0;
    for (int k = 0; k < 18; ++k) {
        const std::uint8_t* p = &out[64 * k];
        EXPECT_EQ(p[0], k + 1);
        // Seventeen packets carry 29 samples each and the last carries the remaining 512 - 493 =
        // 19, so its length is 6 + 38 = 44.
        EXPECT_EQ(p[1], k == 17 ? 44 : 64);
        EXPECT_EQ(p[2], 2);
        EXPECT_EQ(p[3], 0);
        EXPECT_EQ(p[4], 7);
        EXPECT_EQ(p[5], 4);
        const int n = k == 17 ? 19 : 29;
        // The running count proves that samples continue across packet borders with none lost or
        // repeated.
        for (int i = 0; i < n; ++i) EXPECT_EQ(GetLe16(&p[6 + 2 * i]), ++seen);
    }
    EXPECT_EQ(seen, 512);
    // The last packet starts at 17 * 64 = 1088; its 19th sample is 6 + 36 bytes further on.
    EXPECT_EQ(GetLe16(&out[1130]), 512);
}

TEST(DdsCodec, QueryDecoding) {
    Reply r;
    r.bytes[4] = 0x77;  // data of generator replies start one byte later
    r.bytes[5] = 3;
    r.bytes[6] = 1;
    r.bytes[7] = 0x20;
    r.bytes[8] = 0x01;
    EXPECT_EQ(DecodeByte(r), 3);
    EXPECT_EQ(DecodeU16(r), 0x0103);
    EXPECT_EQ(DecodeU32(r), 0x01200103u);
}

}  // namespace
}  // namespace qv::hard::dds
