// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "QVHardDll.h"
#include "services_test_util.h"

namespace qv::hard::test {
namespace {

using CalibrationTest = UsbServicesTest;

// Runs the calibration calls of the DLL against a fake USB instrument, checking return values,
// bytes on the wire, pauses and what reaches the caller's buffer. Device calibration writes need a
// guard in the type argument and return the number of bytes sent; reads ignore the guard and
// return 1. Zero calibration uses one call for both directions: with the write guard it sends the
// block in packets, with other values it reads. Each test arranges replies or failures on the fake
// first, since the calls consume them as they go.
TEST_F(CalibrationTest, WriteNeedsGuardAndSendsFixedPoint) {
    const float two[] = {-0.25f, 2.0f};
    // A bare type number or a wrong guard is refused before any traffic.
    EXPECT_EQ(dsoWriteDeviceCali(kDev, two, 1), 0);
    EXPECT_EQ(dsoWriteDeviceCali(kDev, two, 0xCB01), 0);
    EXPECT_TRUE(chunks().empty());

    EXPECT_EQ(dsoWriteDeviceCali(kDev, two, QV_CALI_TYPE(1)), 10);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 0, 7, 0xC3, 0x09, 0x00, 0x08, 1}));

    const float one[] = {1.5f};
    EXPECT_EQ(dsoWriteDeviceCali(kDev, one, QV_CALI_TYPE(2)), 7);
    EXPECT_EQ(chunks().at(1), (Bytes{0, 7, 3, 0, 8, 0x00, 0x06}));
    EXPECT_EQ(dsoWriteDeviceCali(kDev, one, QV_CALI_TYPE(3)), 7);
    EXPECT_EQ(chunks().at(2), (Bytes{0, 7, 3, 0, 14, 0x00, 0x06}));

    // 1.0 becomes 1024, or 0x0400, sent as 0x00 0x04 from byte 5. The eighth value lies at bytes
    // 19 and 20.
    const float eight[8] = {1, 1, 1, 1, 1, 1, 1, -1};
    EXPECT_EQ(dsoWriteDeviceCali(kDev, eight, QV_CALI_TYPE(0)), 21);
    ASSERT_EQ(chunks().at(3).size(), 21u);
    EXPECT_EQ(chunks()[3][4], 6);
    EXPECT_EQ(chunks()[3][5], 0x00);
    EXPECT_EQ(chunks()[3][6], 0x04);
    EXPECT_EQ(chunks()[3][19], 0x01);  // -1023 = 0xFC01
    EXPECT_EQ(chunks()[3][20], 0xFC);

    EXPECT_EQ(dsoWriteDeviceCali(kDev, nullptr, QV_CALI_TYPE(9)), 13);
    EXPECT_EQ(chunks().at(4), Bytes({0, 13, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Null is refused for a type that reads values, while the unknown type above accepts it.
    EXPECT_EQ(dsoWriteDeviceCali(kDev, nullptr, QV_CALI_TYPE(1)), 0);
    inst().QueueWriteFailure();
    EXPECT_EQ(dsoWriteDeviceCali(kDev, one, QV_CALI_TYPE(2)), 0);
    // Neither the refused call nor the failed send adds a chunk to the record, so the count stays
    // at the five successful writes.
    EXPECT_EQ(chunks().size(), 5u);
}

TEST_F(CalibrationTest, ReadTypesOneAndTwo) {
    float values[2] = {-5.0f, -5.0f};
    // Only types 1 and 2 can be read back; others return 0 without a request.
    EXPECT_EQ(dsoGetDeviceCali(kDev, values, 3), 0);
    EXPECT_EQ(dsoGetDeviceCali(kDev, values, 0), 0);
    EXPECT_TRUE(chunks().empty());

    // Eight bytes are just enough for the four data bytes that start at byte 4. 0x2710 is 10000,
    // which type 1 scales to 1.0.
    inst().QueueReply(ReplyOf(8, {{4, 0x10}, {5, 0x27}, {6, 0x00}, {7, 0x04}}));
    EXPECT_EQ(dsoGetDeviceCali(kDev, values, 1), 1);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_EQ(chunks().at(0), (Bytes{0, 10, 3, 1, 13, 0, 0, 0, 0, 0}));

    // The guard byte is not looked at by reads; only the low byte counts.
    inst().QueueReply(ReplyOf(8, {{4, 0x00}, {5, 0x06}, {6, 0x00}, {7, 0x02}}));
    EXPECT_EQ(dsoGetDeviceCali(kDev, values, QV_CALI_TYPE(2)), 1);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(chunks().at(1), (Bytes{0, 10, 3, 1, 14, 0, 0, 0, 0, 0}));

    // Two bytes do not reach the data at byte 4, so the call fails and the values from the
    // previous read stay.
    inst().QueueReply(ReplyOf(2, {{4, 0xFF}}));
    EXPECT_EQ(dsoGetDeviceCali(kDev, values, 2), 0);
    EXPECT_EQ(values[0], 1.5f);
}

TEST_F(CalibrationTest, ZeroCaliWriteSplitsIntoFortyBytePackets) {
    std::uint8_t block[100];
    for (int i = 0; i < 100; ++i) block[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(dsoZeroCali(kDev, block, QV_ZERO_CALI_WRITE(100)), 100);
    const auto sent = chunks();
    ASSERT_EQ(sent.size(), 3u);
    // 100 bytes split into 40, 40 and 20, each behind a six-byte header.
    const std::size_t sizes[] = {46, 46, 26};
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(sent[p].size(), sizes[p]);
        EXPECT_EQ(sent[p][1], sizes[p]);
        EXPECT_EQ(sent[p][2], 3);
        EXPECT_EQ(sent[p][3], 0);
        EXPECT_EQ(sent[p][4], 11);
        EXPECT_EQ(sent[p][5], p + 1);
        EXPECT_EQ(sent[p][6], 40 * p);
        // Data starts at byte 6, so the last byte of a packet is block index 40 * p + size - 7.
        // For the third packet that is 80 + 26 - 7 = 99.
        EXPECT_EQ(sent[p].back(), block[40 * p + sizes[p] - 7]);
    }
    // Writes neither wait for a reply nor pause between packets, unlike reads.
    EXPECT_TRUE(inst().ReadLengths().empty());
    EXPECT_TRUE(clock.Sleeps().empty());

    inst().ClearRecord();
    EXPECT_EQ(dsoZeroCali(kDev, block, QV_ZERO_CALI_WRITE(0)), 0);
    EXPECT_TRUE(chunks().empty());

    // A failing packet ends the write; later packets are not tried.
    inst().SetResponder([](platform::FakeInstrument& self, const Bytes& chunk) {
        // The failure queued while packet 1 is handled hits packet 2, so just one chunk is
        // recorded.
        if (chunk[5] == 1) self.QueueWriteFailure();
    });
    EXPECT_EQ(dsoZeroCali(kDev, block, QV_ZERO_CALI_WRITE(100)), 0);
    EXPECT_EQ(chunks().size(), 1u);
}

// The fill value marks which packet a copied byte came from. The reply is built at full length and
// then cut, so a small size can drop the code in byte 3 or the total in byte 4.
Bytes ZeroCaliReply(std::uint8_t total, std::uint8_t fill, std::size_t size = 64) {
    Bytes b(64, fill);
    b[3] = 11;
    b[4] = total;
    b.resize(size);
    return b;
}

TEST_F(CalibrationTest, ZeroCaliReadCollectsPacketsWithGaps) {
    // The total comes from the first reply. The zeros in the later replies show that their totals
    // do not end the read.
    inst().QueueReply(ZeroCaliReply(90, 0xA1));
    inst().QueueReply(ZeroCaliReply(0, 0xA2));
    inst().QueueReply(ZeroCaliReply(0, 0xA3));
    auto block = std::make_unique<std::uint8_t[]>(255);
    std::memset(block.get(), 0xEE, 255);
    EXPECT_EQ(dsoZeroCali(kDev, block.get(), 0x5A160000u | 90), 90);  // not the guard: a read
    const auto sent = chunks();
    ASSERT_EQ(sent.size(), 3u);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(sent[p], (Bytes{0, 10, 3, 1, 11, static_cast<std::uint8_t>(p + 1), 0, 0, 0, 0}));
    // The pause falls between packets: three packets have two gaps.
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{100, 100}));
    EXPECT_TRUE(std::all_of(block.get(), block.get() + 40, [](auto b) { return b == 0xA1; }));
    EXPECT_TRUE(std::all_of(block.get() + 40, block.get() + 80, [](auto b) { return b == 0xA2; }));
    EXPECT_TRUE(std::all_of(block.get() + 80, block.get() + 90, [](auto b) { return b == 0xA3; }));
    // The third packet supplies only the 10 bytes still missing from 90; the rest of the buffer is
    // untouched.
    EXPECT_TRUE(std::all_of(block.get() + 90, block.get() + 255, [](auto b) { return b == 0xEE; }));
}

TEST_F(CalibrationTest, ZeroCaliReadEdgeAndFailureCases) {
    std::uint8_t block[64];
    std::memset(block, 0xEE, sizeof block);
    // With a total of 0 the call returns 0 after one request, but it has already copied 40 bytes,
    // so a caller's block must hold at least that many.
    inst().QueueReply(ZeroCaliReply(0, 0x42));
    EXPECT_EQ(dsoZeroCali(kDev, block, 0), 0);
    EXPECT_EQ(block[39], 0x42);  // the first packet is copied whatever the total
    EXPECT_EQ(block[40], 0xEE);
    EXPECT_EQ(chunks().size(), 1u);

    // A reply whose byte 3 is not 11 is rejected before anything is copied.
    Bytes wrongCode = ZeroCaliReply(10, 0x42);
    wrongCode[3] = 12;
    inst().QueueReply(wrongCode);
    std::memset(block, 0xEE, sizeof block);
    EXPECT_EQ(dsoZeroCali(kDev, block, 0), 0);
    EXPECT_EQ(block[0], 0xEE);

    inst().QueueReply(ZeroCaliReply(10, 0x42, 3));
    EXPECT_EQ(dsoZeroCali(kDev, block, 0), 0);

    // A short second reply ends the read; the first packet stays copied.
    inst().QueueReply(ZeroCaliReply(50, 0x51));
    inst().QueueReply({0, 0, 0});
    std::memset(block, 0xEE, sizeof block);
    // A return of 0 therefore does not mean that the block is unchanged.
    EXPECT_EQ(dsoZeroCali(kDev, block, 0), 0);
    EXPECT_EQ(block[0], 0x51);
    EXPECT_EQ(block[40], 0xEE);
}

TEST_F(CalibrationTest, ZeroCaliReadNeverWritesPastTheLargestTotal) {
    // An instrument reporting the largest total fills exactly 255 bytes.
    inst().SetResponder([](platform::FakeInstrument& self, const Bytes&) { self.QueueReply(ZeroCaliReply(255, 0x77)); });
    // The total is a single byte, so 255 is the most a read can deliver: six packets of 40 bytes
    // and a seventh cut to 15. A caller that cannot know the total needs a block of this size.
    auto block = std::make_unique<std::uint8_t[]>(255);  // ASan guards the end
    EXPECT_EQ(dsoZeroCali(kDev, block.get(), 0), 255);
    EXPECT_EQ(chunks().size(), 7u);
    EXPECT_EQ(block[254], 0x77);
}

}  // namespace
}  // namespace qv::hard::test
