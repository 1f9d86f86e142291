// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/frame_format.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace qv::hard {
namespace {

// Each row lists the split as a and b, which add up to 1200 bytes per enabled channel: two
// channels at 0.25 give 600 and 1800. At the limits 0.0 and 1.0 one part must be exactly 0.
TEST(FrameWindow, UsbSplitsTheFrameAtTheTriggerFraction) {
    struct Case { int channels; float h; std::uint16_t a; std::uint16_t b; };
    for (const Case c : {Case{1, 0.5f, 600, 600}, Case{2, 0.25f, 600, 1800}, Case{1, 0.0f, 0, 1200},
                         Case{1, 1.0f, 1200, 0}}) {
        const FrameWindow w = UsbFrameWindow(c.channels, c.h);
        EXPECT_EQ(w.a, c.a) << c.channels << " " << c.h;
        EXPECT_EQ(w.b, c.b) << c.channels << " " << c.h;
    }
}

TEST(FrameWindow, TcpAsksForAnEvenStartInTheInstrumentsMemory) {
    struct Case { int channels; float h; std::uint16_t a; std::uint16_t b; };
    // 3072 x 0.5 + 1200 x 0.5 = 2136; 6144 x 0.7 + 2400 x 0.3 = 5020.8 -> 5020.
    for (const Case c : {Case{1, 0.5f, 2136, 1200}, Case{2, 0.3f, 5020, 2400}, Case{1, 0.0f, 3072, 1200}}) {
        const FrameWindow w = TcpFrameWindow(c.channels, c.h);
        EXPECT_EQ(w.a, c.a) << c.channels << " " << c.h;
        EXPECT_EQ(w.b, c.b);
    }
    // An odd start is moved one byte on.
    // 3072 x 0.99 + 1200 x 0.01 = 3053.28 -> 3053 -> 3054.
    EXPECT_EQ(TcpFrameWindow(1, 0.01f).a, 3054);
}

TEST(FrameRequest, CarriesChunkNumberWindowAndTail) {
    // 600 is 0x0258 and is sent low byte first, hence the pairs 0x58, 0x02.
    const auto packet = EncodeFrameRequest(3, FrameWindow{600, 600});
    EXPECT_EQ(std::vector<std::uint8_t>(packet.begin(), packet.begin() + 10),
              (std::vector<std::uint8_t>{3, 0x0A, 0, 1, 0x16, 0x58, 0x02, 0x58, 0x02, 0x14}));
}

TEST(FrameRequest, NotReadyPatternNeedsAllTwelveBytes) {
    // The pattern is 00 00 FF FF three times; the other 52 bytes stay zero.
    std::array<std::uint8_t, 64> chunk{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};
    EXPECT_TRUE(IsNotReadyChunk(chunk.data()));
    chunk[11] = 0xFE;
    EXPECT_FALSE(IsNotReadyChunk(chunk.data()));
}

TEST(BalanceOddEven, HalvesTheDifferenceOfEvenAndOddMeans) {
    std::vector<std::int16_t> v(1200);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = i % 2 == 0 ? 140 : 120;
    // D = 600 x 20 = 12000; half = 5, full = 10: odd +5, even -5.
    EXPECT_EQ(BalanceOddEven(v.data(), 1200), 12000);
    EXPECT_EQ(v[0], 135);
    EXPECT_EQ(v[1], 125);

    std::vector<std::int16_t> flat(1200, 77);
    EXPECT_EQ(BalanceOddEven(flat.data(), 1200), 0);
    EXPECT_EQ(flat[0], 77);
    EXPECT_EQ(BalanceOddEven(flat.data(), 0), 0);

    // Negative difference, truncation toward zero, result keeps the low 16 bits.
    std::vector<std::int16_t> small = {0, 3, 0, 3};
    // The divisors are the count and twice the count: -6 / 4 gives -1 and -6 / 8 gives 0, so only
    // the even samples move.
    EXPECT_EQ(BalanceOddEven(small.data(), 4), -6);  // half = 0, full = -1
    EXPECT_EQ(small, (std::vector<std::int16_t>{1, 3, 1, 3}));
}

TEST(UnpackFrame, ScalesBytesAroundMidScale) {
    std::vector<std::uint8_t> bytes(2400);
    bytes[0] = 0;
    bytes[1] = 255;
    bytes[2] = 128;
    // The scaling yields values from -35 to 291, so an element still holding -999 was not written.
    std::vector<std::int16_t> one(1200, -999);
    std::vector<std::int16_t> untouched(1200, -999);
    // timeDiv 7: no balancing, so the extremes are visible as they are.
    UnpackFrame(bytes.data(), true, false, 7, one.data(), untouched.data());
    // (0 - 128) x 1.28 + 128.5 = -35.34 and (255 - 128) x 1.28 + 128.5 = 291.06, both cut toward
    // zero.
    EXPECT_EQ(one[0], -35);
    EXPECT_EQ(one[1], 291);
    EXPECT_EQ(one[2], 128);
    EXPECT_EQ(untouched[0], -999);

    std::vector<std::int16_t> a(1200), b(1200);
    UnpackFrame(bytes.data(), true, true, 0, a.data(), b.data());
    // With both channels on, the bytes alternate between the arrays and the factor is 1.25: byte 0
    // gives -31.5, cut to -31, and byte 255 gives 287.25. a[1] therefore comes from bytes[2].
    EXPECT_EQ(a[0], -31);
    EXPECT_EQ(b[0], 287);
    EXPECT_EQ(a[1], 128);

    // The second channel alone goes to the second array.
    UnpackFrame(bytes.data(), false, true, 9, untouched.data(), one.data());
    EXPECT_EQ(one[1], 291);
    EXPECT_EQ(untouched[0], -999);
}

TEST(UnpackFrame, BalancesOneChannelOnlyBelowOneMicrosecondPerDivision) {
    std::vector<std::uint8_t> bytes(1200);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = i % 2 == 0 ? 160 : 128;
    std::vector<std::int16_t> fast(1200), slow(1200);
    // The array of a disabled channel may be null.
    UnpackFrame(bytes.data(), true, false, 6, fast.data(), nullptr);
    UnpackFrame(bytes.data(), true, false, 7, slow.data(), nullptr);
    EXPECT_EQ(slow[0], 169);  // 32 x 1.28 + 128.5 = 169.46
    EXPECT_EQ(slow[1], 128);
    // At index 6, D = 600 x (169 - 128) = 24600, so half = 10 and full = 20: the even samples drop
    // to 159 and the odd ones rise to 138.
    EXPECT_LT(fast[0], slow[0]);
    EXPECT_GT(fast[1], slow[1]);
}

}  // namespace
}  // namespace qv::hard
