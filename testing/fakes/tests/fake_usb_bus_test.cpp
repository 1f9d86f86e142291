// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scriptable fake bus behaves like a device the transport can rely on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "qv/platform/fake_usb_bus.h"

namespace qv::platform {
namespace {

// Checks the fake bus through the handles that Open() returns: listing and lookup by path,
// scripted reads, responders, unplugging, control requests, and use from two threads. Each test
// builds its own bus, so no script or count carries over. The tests script the instrument through
// the pointer from Add() and then compare what the handle returned with what the instrument
// recorded.
TEST(FakeUsbBus, ListsByClassInOrderAndOpensByPath) {
    FakeUsbBus bus;
    bus.Add("a");
    bus.Add("dfu", UsbInterfaceClass::Dfu, "in DFU mode");
    bus.Add("b");
    const auto instruments = bus.ListInterfaces(UsbInterfaceClass::Instrument);
    ASSERT_EQ(instruments.size(), 2u);
    EXPECT_EQ(instruments[0].path, "a");
    EXPECT_EQ(instruments[1].path, "b");
    const auto dfu = bus.ListInterfaces(UsbInterfaceClass::Dfu);
    ASSERT_EQ(dfu.size(), 1u);
    EXPECT_EQ(dfu[0].description, "in DFU mode");
    EXPECT_EQ(bus.Open("c"), nullptr);
    EXPECT_NE(bus.Open("b"), nullptr);
}

TEST(FakeUsbBus, RepliesAreCutToTheReadLengthAndActionsTakenInOrder) {
    FakeUsbBus bus;
    auto dev = bus.Add("a");
    dev->QueueReply({1, 2, 3, 4, 5});
    dev->QueueReadFailure(Status::Stall);
    dev->QueueReadTimeout();
    auto handle = bus.Open("a");
    std::uint8_t buffer[8] = {};
    auto r = handle->BulkRead(buffer, 3, 100);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, 3u);
    EXPECT_EQ(buffer[2], 3);
    // The buffer started as zeros, so a 0 here shows that the copy stopped after the 3 bytes asked
    // for.
    EXPECT_EQ(buffer[3], 0);
    // Bytes 4 and 5 of the reply are gone; this read already meets the next action, the stall.
    EXPECT_EQ(handle->BulkRead(buffer, 8, 100).status, Status::Stall);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(handle->BulkRead(buffer, 8, 30).status, Status::Timeout);
    // The fake really waits out the limit. A steady clock is used because it cannot be set back
    // during the measurement.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    // The stalled and the timed-out read are listed too, with the length asked for and not the
    // length received.
    EXPECT_EQ(dev->ReadLengths(), (std::vector<std::size_t>{3, 8, 8}));
    EXPECT_EQ(dev->LastTimeoutMs(), 30u);
}

TEST(FakeUsbBus, ResponderSeesEachChunkAndMayQueueReplies) {
    FakeUsbBus bus;
    auto dev = bus.Add("a");
    dev->SetResponder([](FakeInstrument& self, const FakeInstrument::Bytes& chunk) {
        // Index 4 needs a chunk of at least 5 bytes. The request below has 12 there, so the reply
        // is 0, 0, 0, 12.
        self.QueueReply({0, 0, 0, chunk[4]});
    });
    auto handle = bus.Open("a");
    const std::uint8_t request[10] = {0, 10, 3, 1, 12};
    ASSERT_TRUE(handle->BulkWrite(request, 10, 100).ok());
    std::uint8_t reply[64] = {};
    // A short reply ends the read: 4 bytes come back although 64 were asked for.
    EXPECT_EQ(handle->BulkRead(reply, 64, 100).bytes, 4u);
    EXPECT_EQ(reply[3], 12);
    EXPECT_EQ(dev->WrittenChunks().size(), 1u);
}

TEST(FakeUsbBus, UnplugDisconnectsOpenHandlesAndReplugChangesThePath) {
    FakeUsbBus bus;
    auto dev = bus.Add("old");
    auto handle = bus.Open("old");
    bus.Unplug(dev);
    const std::uint8_t byte = 0;
    EXPECT_EQ(handle->BulkWrite(&byte, 1, 100).status, Status::Disconnected);
    EXPECT_TRUE(bus.ListInterfaces(UsbInterfaceClass::Instrument).empty());
    bus.Replug(dev, "new");
    EXPECT_EQ(handle->BulkWrite(&byte, 1, 100).status, Status::Disconnected);  // still the old handle
    // The failed open adds nothing to the count, which is why Opens() is 2 at the end.
    EXPECT_EQ(bus.Open("old"), nullptr);
    auto fresh = bus.Open("new");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->BulkWrite(&byte, 1, 100).ok());
    // Closes are counted when a handle is destroyed, so both must go before the counts are
    // compared; the stale one counts as well.
    handle.reset();
    fresh.reset();
    EXPECT_EQ(dev->Opens(), 2);
    EXPECT_EQ(dev->Closes(), 2);
}

TEST(FakeUsbBus, ControlAndStringDescriptors) {
    FakeUsbBus bus;
    auto dev = bus.Add("dfu", UsbInterfaceClass::Dfu);
    dev->SetStringDescriptor(3, "@Internal Flash");
    auto handle = bus.Open("dfu");
    EXPECT_EQ(handle->StringDescriptor(3), "@Internal Flash");
    EXPECT_EQ(handle->StringDescriptor(4), "");
    std::uint8_t status[6] = {};
    // No control handler is set yet, and the fake stalls such requests.
    EXPECT_EQ(handle->Control({0xA1, 3, 0, 0}, status, 6, 100).status, Status::Stall);
    dev->SetControlHandler([](const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length) {
        data[0] = setup.request;
        return UsbTransferResult{Status::Ok, length};
    });
    const auto r = handle->Control({0xA1, 3, 0, 0}, status, 6, 100);
    EXPECT_TRUE(r.ok());
    // The handler returns the length it was given, and the handle passes that result on unchanged.
    EXPECT_EQ(r.bytes, 6u);
    EXPECT_EQ(status[0], 3);
}

TEST(FakeUsbBus, SeveralThreadsMayUseSeparateInstruments) {
    FakeUsbBus bus;
    auto a = bus.Add("a");
    auto b = bus.Add("b");
    auto work = [&bus](const char* path) {
        for (int i = 0; i < 200; ++i) {
            auto h = bus.Open(path);
            const std::uint8_t byte = static_cast<std::uint8_t>(i);
            h->BulkWrite(&byte, 1, 10);
            // Locks both instruments in turn while the other thread may be opening or writing,
            // which puts the lock order to the test.
            bus.ListInterfaces(UsbInterfaceClass::Instrument);
        }
    };
    std::thread t1(work, "a");
    std::thread t2(work, "b");
    t1.join();
    t2.join();
    // Read after both joins, so the numbers are final.
    EXPECT_EQ(a->WrittenChunks().size(), 200u);
    // Each handle is destroyed at the end of its loop pass, which makes one close per pass.
    EXPECT_EQ(b->Closes(), 200);
}

}  // namespace
}  // namespace qv::platform
