// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The USB transport over the fake bus.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/routing.h"
#include "qv/platform/fake_usb_bus.h"
#include "transport/usb_transport.h"
#include "transfer_printing.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using platform::FakeUsbBus;
using platform::ScopedUsbBusOverride;
using platform::Status;
using test::SlotReset;
using test::UsbInstrumentSetup;

// Counts up from 1 and wraps after 255 to 0, so two neighbouring chunks of 64 never hold the same
// bytes. A chunk sent twice or in the wrong place next to its neighbour then shows in a plain
// comparison.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

// The sizes in chunks must add up to length, because the read test cuts its data by them: 1132 is
// 17 x 64 + 44.
struct ChunkCase {
    std::uint32_t length;
    std::vector<std::size_t> chunks;
};

class UsbChunking : public ::testing::TestWithParam<ChunkCase> {};

// A transfer of several chunks must run inside a single open and close, and leave no handle behind
// in the slot.
TEST_P(UsbChunking, WriteSplitsIntoChunksOfAtMost64) {
    const ChunkCase& c = GetParam();
    UsbInstrumentSetup usb(0);
    // One byte more than is sent, so that a write running past length would pick up a real pattern
    // byte and fail the comparison below.
    std::vector<std::uint8_t> bytes = Pattern(c.length + 1);
    EXPECT_EQ(SendRequest(DeviceAt(0), bytes.data(), c.length), Moved(c.length));
    const auto written = usb.instrument().WrittenChunks();
    // Stops here on a wrong count, since the loop below indexes the expected sizes with the
    // written ones.
    ASSERT_EQ(written.size(), c.chunks.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].size(), c.chunks[i]);
    }
    // Drops the extra byte, leaving exactly what should have reached the instrument.
    bytes.resize(c.length);
    EXPECT_EQ(usb.instrument().WrittenBytes(), bytes);
    EXPECT_EQ(usb.instrument().Opens(), 1);
    EXPECT_EQ(usb.instrument().Closes(), 1);
    EXPECT_EQ(DeviceAt(0).usbHandle, nullptr);
}

TEST_P(UsbChunking, ReadAsksForTheSameChunksAndFillsTheBuffer) {
    const ChunkCase& c = GetParam();
    UsbInstrumentSetup usb(0);
    const std::vector<std::uint8_t> data = Pattern(c.length);
    // The offset grows by the current chunk before the index moves on. In the other order it would
    // add the next chunk's size and read past the end of the list. For length 65 the replies are
    // bytes 0 to 63 and byte 64.
    for (std::size_t i = 0, at = 0; i < c.chunks.size(); at += c.chunks[i], ++i) {
        usb.instrument().QueueReply({data.begin() + static_cast<long>(at),
                                     data.begin() + static_cast<long>(at + c.chunks[i])});
    }
    // The last byte lies beyond the requested length and keeps its 0xEE unless the read writes too
    // far.
    std::vector<std::uint8_t> buffer(c.length + 1, 0xEE);
    EXPECT_EQ(ReadReply(DeviceAt(0), buffer.data(), c.length), Moved(c.length));
    EXPECT_EQ(usb.instrument().ReadLengths(), c.chunks);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
    EXPECT_EQ(buffer[c.length], 0xEE);
    EXPECT_EQ(usb.instrument().Closes(), 1);
}

// The lengths sit around the chunk limit: below it, exactly on it and one over. 64 and 128 also
// show that a full last chunk is not followed by an empty one.
INSTANTIATE_TEST_SUITE_P(Lengths, UsbChunking,
                         ::testing::Values(ChunkCase{10, {10}}, ChunkCase{64, {64}}, ChunkCase{65, {64, 1}},
                                           ChunkCase{128, {64, 64}},
                                           ChunkCase{1132, {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64,
                                                            64, 64, 64, 64, 44}}),
                         [](const ::testing::TestParamInfo<ChunkCase>& info) {
                             // The length alone forms the test's name, so two cases of equal
                             // length would clash.
                             return "length" + std::to_string(info.param.length);
                         });

// No chunk is asked for or sent, yet each call still opens and closes the instrument, which makes
// two of each here.
TEST(UsbTransport, ZeroLengthOpensClosesAndMovesNothing) {
    UsbInstrumentSetup usb(0);
    std::uint8_t byte = 0;
    EXPECT_EQ(SendRequest(DeviceAt(0), &byte, 0), Moved(0));
    EXPECT_EQ(ReadReply(DeviceAt(0), &byte, 0), Moved(0));
    EXPECT_TRUE(usb.instrument().WrittenChunks().empty());
    EXPECT_TRUE(usb.instrument().ReadLengths().empty());
    EXPECT_EQ(usb.instrument().Opens(), 2);
    EXPECT_EQ(usb.instrument().Closes(), 2);
}

// Ten bytes for a request of 64 are a success that reports 10, not an error. The rest of the
// caller's buffer stays as it was.
TEST(UsbTransport, ShortReplyCountsWhatArrived) {
    UsbInstrumentSetup usb(0);
    usb.instrument().QueueReply({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    std::uint8_t reply[64] = {};
    EXPECT_EQ(ReadReply(DeviceAt(0), reply, 64), Moved(10));
    EXPECT_EQ(reply[9], 10);
    EXPECT_EQ(reply[10], 0);
}

TEST(UsbTransport, SilentDeviceTimesOutAfterTheWaitLimitAndIsClosed) {
    UsbInstrumentSetup usb(0, test::kInstrumentPath, 150);
    std::uint8_t reply[64] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadReply(DeviceAt(0), reply, 64), Refused(Status::Timeout));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Only a lower limit is checked, because a busy machine may stretch the wait by any amount.
    EXPECT_GE(elapsed, std::chrono::milliseconds(150));
    EXPECT_EQ(usb.instrument().LastTimeoutMs(), 150u);
    EXPECT_EQ(DeviceAt(0).usbHandle, nullptr);
    EXPECT_FALSE(usb.instrument().IsOpen());
    EXPECT_STREQ(DeviceAt(0).devicePath, test::kInstrumentPath);  // the path stays known
}

// The queue holds a full chunk, a stall and another full chunk for a read of 192 bytes, which is
// three chunks. The result carries the stall together with the 64 bytes that arrived before it.
TEST(UsbTransport, FirstFailingChunkEndsTheTransferWithItsStatus) {
    UsbInstrumentSetup usb(0);
    const std::vector<std::uint8_t> data = Pattern(64);
    usb.instrument().QueueReply(data);
    usb.instrument().QueueReadFailure(Status::Stall);
    usb.instrument().QueueReply(data);
    std::vector<std::uint8_t> buffer(192);
    EXPECT_EQ(ReadReply(DeviceAt(0), buffer.data(), 192), Refused(Status::Stall, 64));
    EXPECT_EQ(usb.instrument().ReadLengths().size(), 2u);  // the third chunk is not attempted
    // The reply queued behind the stall is still waiting, which confirms that reading stopped
    // there.
    EXPECT_EQ(usb.instrument().PendingReplies(), 1u);
    EXPECT_FALSE(usb.instrument().IsOpen());

    // The same instrument now takes a write that would need chunks of 64 and 36 bytes. The first
    // one fails, so no bytes are counted and none are recorded.
    usb.instrument().QueueWriteFailure(Status::TransferFailed);
    std::vector<std::uint8_t> out = Pattern(100);
    EXPECT_EQ(SendRequest(DeviceAt(0), out.data(), 100), Refused(Status::TransferFailed));
    EXPECT_TRUE(usb.instrument().WrittenChunks().empty());
    EXPECT_FALSE(usb.instrument().IsOpen());
}

TEST(UsbTransport, NoInstrumentGivesNoDeviceAndConnectZero) {
    SlotReset reset;
    FakeUsbBus bus;
    // Declared after the bus, so that the override ends before the bus it was given is destroyed.
    ScopedUsbBusOverride use(bus);
    std::uint8_t packet[64] = {};
    EXPECT_EQ(SendRequest(DeviceAt(0), packet, 10), Refused(Status::NoDevice));
    EXPECT_EQ(ReadReply(DeviceAt(0), packet, 64), Refused(Status::NoDevice));
    EXPECT_EQ(UsbOpen(DeviceAt(0)), Status::NoDevice);
    EXPECT_EQ(dsoQVDeviceConnect(0), 0);
    EXPECT_EQ(DeviceAt(0).devicePath[0], '\0');
    EXPECT_EQ(DeviceAt(0).usbHandle, nullptr);
}

// Slot 0 gets the instrument added last. Slot 1 then gets the other one because the first choice
// is held, and slot 2 finds nothing left.
TEST(UsbTransport, TwoInstrumentsSpreadOverSlotsLastListedFirst) {
    SlotReset reset;
    FakeUsbBus bus;
    ScopedUsbBusOverride use(bus);
    const std::string first = "usb#vid_0483&pid_7a10#bus1-port1#if0";
    const std::string second = "usb#vid_0483&pid_7a10#bus1-port2#if0";
    bus.Add("usb#vid_1234&pid_7a10#bus1-port3#if0");  // another product
    auto a = bus.Add(first);
    auto b = bus.Add(second);
    EXPECT_EQ(dsoQVDeviceConnect(0), 1);
    EXPECT_STREQ(DeviceAt(0).devicePath, second.c_str());
    EXPECT_EQ(dsoQVDeviceConnect(1), 1);
    EXPECT_STREQ(DeviceAt(1).devicePath, first.c_str());
    EXPECT_EQ(dsoQVDeviceConnect(2), 0);
    EXPECT_EQ(DeviceAt(2).devicePath[0], '\0');
    // Still one open each after the failed connect of slot 2, so that search did not open an
    // instrument held by another slot.
    EXPECT_EQ(a->Opens(), 1);
    EXPECT_EQ(b->Opens(), 1);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(b->IsOpen());
    // Connecting a slot again keeps its instrument.
    EXPECT_EQ(dsoQVDeviceConnect(0), 1);
    EXPECT_STREQ(DeviceAt(0).devicePath, second.c_str());
}

TEST(UsbTransport, HardwareIdMustMatchCaseSensitively) {
    SlotReset reset;
    FakeUsbBus bus;
    ScopedUsbBusOverride use(bus);
    auto upper = bus.Add("usb#VID_0483&PID_7A10#bus1-port1#if0");
    EXPECT_EQ(dsoQVDeviceConnect(0), 0);
    EXPECT_EQ(DeviceAt(0).devicePath[0], '\0');
    // The path is rejected by its text alone, before anything is opened.
    EXPECT_EQ(upper->Opens(), 0);
}

TEST(UsbTransport, PathTooLongForTheSlotIsSkipped) {
    SlotReset reset;
    FakeUsbBus bus;
    ScopedUsbBusOverride use(bus);
    // The part before the filler is 22 characters long, which gives 22 + 500 here and 22 + 489
    // below.
    bus.Add("usb#vid_0483&pid_7a10#" + std::string(500, 'p'));  // 522 characters
    EXPECT_FALSE(FindDevicePath(DeviceAt(0)));
    bus.Add("usb#vid_0483&pid_7a10#" + std::string(489, 'q'));  // exactly 511
    EXPECT_TRUE(FindDevicePath(DeviceAt(0)));
    // All 511 characters are kept, so a path is stored whole or not at all. With its closing zero
    // it takes 512 bytes.
    EXPECT_EQ(std::strlen(DeviceAt(0).devicePath), 511u);
}

TEST(UsbTransport, ReplugUnderAnotherPathIsFoundOnTheNextTransfer) {
    UsbInstrumentSetup usb(0);
    std::uint8_t packet[64] = {0, 10, 3, 1, 10};
    // The first transfer runs under the old path, so the slot holds a path that the replug makes
    // stale.
    ASSERT_EQ(SendRequest(DeviceAt(0), packet, 10), Moved(10));
    const std::string moved = "usb#vid_0483&pid_7a10#bus2-port4#if0";
    usb.bus().Replug(usb.instrumentPtr(), moved);
    // The caller sees no failure: the new path is found within this one call.
    EXPECT_EQ(SendRequest(DeviceAt(0), packet, 10), Moved(10));
    EXPECT_STREQ(DeviceAt(0).devicePath, moved.c_str());
    // One chunk for each of the two sends. The attempt under the stale path leaves no extra write.
    EXPECT_EQ(usb.instrument().WrittenChunks().size(), 2u);
    EXPECT_FALSE(usb.instrument().IsOpen());
}

TEST(UsbTransport, UnpluggedInstrumentFailsAndForgetsThePath) {
    UsbInstrumentSetup usb(0);
    usb.bus().Unplug(usb.instrumentPtr());
    std::uint8_t packet[64] = {};
    EXPECT_EQ(SendRequest(DeviceAt(0), packet, 10), Refused(Status::NoDevice));
    // Unlike after a timeout, where the path is kept, a missing instrument clears it, so the slot
    // no longer claims one.
    EXPECT_EQ(DeviceAt(0).devicePath[0], '\0');
    EXPECT_EQ(DeviceAt(0).usbHandle, nullptr);
}

// The setup binds the only instrument to slot 4. Slot 0 must come away empty, and its attempt must
// not keep slot 4 from connecting afterwards.
TEST(UsbTransport, InstrumentHeldByAnotherSlotIsNeverGivenToThisOne) {
    UsbInstrumentSetup usb(4);
    EXPECT_EQ(dsoQVDeviceConnect(0), 0);
    EXPECT_EQ(DeviceAt(0).devicePath[0], '\0');
    EXPECT_EQ(dsoQVDeviceConnect(4), 1);
}

}  // namespace
}  // namespace qv::hard
