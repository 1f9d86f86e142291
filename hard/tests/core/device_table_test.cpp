// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Device table, the connection exports and the index rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/routing.h"
#include "exports/export_shim.h"
#include "transfer_printing.h"
#include "qv/platform/message_box.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using test::SlotReset;
using test::UsbInstrumentSetup;

// Checks the device table's load values and reset, the exported connection calls, the rule for
// slot indexes, and the shim that turns results into the ABI's numbers. Most tests call an export
// with a slot number and then read the same slot through DeviceAt to see what it stored. The table
// is shared by all tests in the process, so those that change a slot begin with a SlotReset or a
// UsbInstrumentSetup.
TEST(DeviceTable, SlotHoldsLoadValues) {
    SlotReset reset;
    const Device& s = DeviceAt(5);
    EXPECT_EQ(s.connectionType, kConnectionUsb);
    EXPECT_EQ(s.devicePath[0], '\0');
    EXPECT_EQ(s.usbHandle, nullptr);
    EXPECT_EQ(s.usbTimeoutMs, 1000);
    EXPECT_EQ(s.ddsFrequency, 1000u);
    EXPECT_EQ(s.ddsAmplitude, 1000);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(s.scope.chOnOff[c], 1);
        EXPECT_EQ(s.scope.chVolt[c], 5);
        EXPECT_EQ(s.scope.chPos[c], 0);
        EXPECT_EQ(s.measureItemMask[c], 0xFFFFu);
    }
    EXPECT_EQ(s.scope.triggerHPos, 0.5f);
    EXPECT_EQ(s.scope.timeDiv, 0);
    EXPECT_EQ(s.workType, 0);
    EXPECT_EQ(s.ddsWaveType, 0);
    EXPECT_EQ(s.interpWork, nullptr);
    EXPECT_EQ(s.measureRecords, nullptr);
    EXPECT_EQ(s.acqBuffer, nullptr);
    // No flag and no socket: the link creates its socket lazily, so a loaded slot has not touched
    // the network.
    const TcpLink& link = DeviceAt(5).link;
    EXPECT_EQ(link.state(), 0u);
    EXPECT_EQ(link.socket(), platform::kInvalidSocket);
}

// Changes one value of each kind (selector, number, array element, owned buffer, path, link) so
// that a Reset that skips one of them shows up. The reference `s` stays usable because Reset works
// on the slot in place.
TEST(DeviceTable, ResetSlotRestoresLoadValuesAndFreesBuffers) {
    SlotReset reset;
    Device& s = DeviceAt(7);
    s.connectionType = kConnectionTcp;
    s.ddsFrequency = 5;
    s.scope.chVolt[1] = 9;
    s.acqBuffer = std::make_unique<std::uint8_t[]>(16);
    std::strcpy(s.devicePath, "x");
    // Sets the AddressSet flag, so a link state of 0 afterwards proves that Reset reached the link
    // too.
    DeviceAt(7).link.SetNetinfo(1, 2);
    DeviceAt(7).Reset();
    EXPECT_EQ(s.connectionType, kConnectionUsb);
    EXPECT_EQ(s.ddsFrequency, 1000u);
    EXPECT_EQ(s.scope.chVolt[1], 5);
    EXPECT_EQ(s.acqBuffer, nullptr);
    EXPECT_EQ(s.devicePath[0], '\0');
    EXPECT_EQ(DeviceAt(7).link.state(), 0u);
}

// Results belong to the slot, not to the calling thread, so a host thread that ends must not clear
// them; only Reset does.
TEST(DeviceTable, MeasurementResultsAreKeptWhileThreadsComeAndGo) {
    SlotReset reset;
    DeviceAt(4).measureRows[1][12] = 3.5;
    std::thread([] {}).join();  // a thread of the host starting and ending
    EXPECT_EQ(DeviceAt(4).measureRows[1][12], 3.5);
    double table[26] = {};
    dsoQVGetGetMeasure(4, table);
    // The export lays out two rows of 13 values one after the other, so row 1, item 12 lands at 13
    // + 12 = 25, the last of the 26.
    EXPECT_EQ(table[13 + 12], 3.5);
    DeviceAt(4).Reset();
    EXPECT_EQ(DeviceAt(4).measureRows[1][12], 0.0);
}

TEST(DeviceTable, EachDeviceKnowsItsIndexAndNoIndexBeyondTheTableFindsOne) {
    for (std::uint16_t dev = 0; dev < kDeviceCount; ++dev) {
        ASSERT_NE(FindDevice(dev), nullptr);
        EXPECT_EQ(FindDevice(dev)->index(), dev);
        EXPECT_EQ(&DeviceAt(dev), FindDevice(dev));
    }
    for (std::uint16_t dev : {std::uint16_t{32}, std::uint16_t{0xFFFF}}) {
        EXPECT_EQ(FindDevice(dev), nullptr);
    }
}

// A nonzero third argument stores the type, and zero asks for it. Type 7 is stored as
// kConnectionTcp, and the query then answers 1.
TEST(ConnectType, SetStoresOneForAnyNonzeroTypeAndQueryReportsIt) {
    SlotReset reset;
    EXPECT_EQ(dsoQVConnectType(2, 0, 0), 0);
    EXPECT_EQ(dsoQVConnectType(2, 7, 1), 1);
    EXPECT_EQ(DeviceAt(2).connectionType, kConnectionTcp);
    EXPECT_EQ(dsoQVConnectType(2, 7, 0), 1);
    EXPECT_EQ(dsoQVConnectType(2, 123, 0), 1);  // query changes nothing
    EXPECT_EQ(DeviceAt(2).connectionType, kConnectionTcp);
    // Storing returns 1 for success even when the stored type is 0; the query on the next line
    // returns the type itself.
    EXPECT_EQ(dsoQVConnectType(2, 0, 9), 1);
    EXPECT_EQ(dsoQVConnectType(2, 0, 0), 0);
    EXPECT_EQ(DeviceAt(2).link.state(), 0u);  // nothing opened
}

TEST(SetNetinfo, StoresAddressAndPortAndMarksAddressSet) {
    SlotReset reset;
    EXPECT_EQ(dsoQVSetNetinfo(4, 0xC0A80164, 5025), 1);
    EXPECT_EQ(DeviceAt(4).link.address(), 0xC0A80164u);
    EXPECT_EQ(DeviceAt(4).link.port(), 5025);
    // Equality, not a flag test: storing the address must neither open a socket nor connect.
    EXPECT_EQ(DeviceAt(4).link.state(), TcpLink::AddressSet);
}

TEST(GetDevPath, EmptyForASlotThatNeverConnected) {
    SlotReset reset;
    char out[512];
    // Filled with 'z' so that the zero found in out[0] must have been written by the export.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(dsoGetDevPath(9, out), 0);
    EXPECT_EQ(out[0], '\0');
}

TEST(GetDevPath, CopiesTheAssignedPathWithoutSearching) {
    UsbInstrumentSetup usb(6);
    char out[512];
    // The result is the path's length without its terminator.
    EXPECT_EQ(dsoGetDevPath(6, out), static_cast<std::int32_t>(std::strlen(test::kInstrumentPath)));
    EXPECT_STREQ(out, test::kInstrumentPath);
    // No listing and no open: the export reads the slot and leaves the bus alone.
    EXPECT_EQ(usb.bus().ListCalls(), 0);
    EXPECT_EQ(usb.instrument().Opens(), 0);
}

TEST(DeviceIndex, OnlyTheLowSixteenBitsCount) {
    SlotReset reset;
    // 0x10003 cut to 16 bits is 3, so the calls below act on slot 3. With volatile the compiler
    // cannot treat the value as a known constant.
    volatile std::uint32_t wide = 0x10003;  // what a caller with a 32-bit index passes
    EXPECT_EQ(dsoQVConnectType(wide, 1, 1), 1);
    EXPECT_EQ(DeviceAt(3).connectionType, kConnectionTcp);
    EXPECT_EQ(dsoQVSetNetinfo(wide, 0x0A000001, 80), 1);
    EXPECT_EQ(DeviceAt(3).link.address(), 0x0A000001u);
}

TEST(DeviceIndex, IndexesBeyondTheTableAreRejectedWithFailure) {
    SlotReset reset;
    // 0x100 has a zero low byte, so an index wrongly cut to 8 bits would reach slot 0 and be
    // noticed.
    for (std::uint16_t dev : {std::uint16_t{32}, std::uint16_t{33}, std::uint16_t{0x100}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(dev);
        EXPECT_EQ(dsoQVConnectType(dev, 1, 1), 0);
        EXPECT_EQ(dsoQVConnectType(dev, 0, 0), 0);
        EXPECT_EQ(dsoQVSetNetinfo(dev, 1, 1), 0);
        EXPECT_EQ(dsoQVDeviceConnect(dev), 0);
        // A rejected index leaves the buffer as it was, whereas a valid slot without a path gets
        // an empty string.
        char out[512] = "junk";
        EXPECT_EQ(dsoGetDevPath(dev, out), 0);
        EXPECT_STREQ(out, "junk");
    }
    // The rejected calls asked for TCP, so a slot that is no longer on USB would show that one of
    // them hit a real device.
    for (std::uint16_t dev = 0; dev < kDeviceCount; ++dev) {
        EXPECT_EQ(DeviceAt(dev).connectionType, kConnectionUsb);
    }
}

// The second argument is the failure value: a thrown bad_alloc becomes -12, and index 32 gives 0
// without running the callback. DeviceAt, by contrast, throws for such an index.
TEST(ExportShim, ExceptionsAndBadIndexesBecomeTheFailureValue) {
    EXPECT_EQ(DeviceExport<std::int16_t>(3, -12, [](Device&) -> std::int16_t { throw std::bad_alloc(); }), -12);
    EXPECT_EQ(DeviceExport<std::int16_t>(3, 0, [](Device&) -> std::int16_t { return 7; }), 7);
    bool ran = false;
    EXPECT_EQ(DeviceExport<std::int16_t>(32, 0, [&](Device&) -> std::int16_t {
                  ran = true;
                  return 7;
              }),
              0);
    EXPECT_FALSE(ran);
    EXPECT_THROW(DeviceAt(32), std::out_of_range);
}

// Only the shim turns a status into the ABI's numbers.
TEST(ExportShim, StatusesAndOutcomesBecomeTheAbiValues) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        std::int16_t (*call)();
        std::int16_t expected;
    };
    const Case cases[] = {
        {"ok status is 1", [] { return DeviceExport<std::int16_t>(1, 0, [](Device&) { return Status::Ok; }); }, 1},
        {"failed status is the failure value",
         [] { return DeviceExport<std::int16_t>(1, -12, [](Device&) { return Status::Timeout; }); }, -12},
        {"ok outcome is its value",
         [] { return DeviceExport<std::int16_t>(1, 0, [](Device&) { return Outcome<std::int16_t>(42); }); }, 42},
        {"failed outcome is the failure value, not its value",
         [] {
             // The outcome carries 42 beside a failed status; the shim must drop the 42 and return
             // the failure value 0.
             return DeviceExport<std::int16_t>(
                 1, 0, [](Device&) { return Outcome<std::int16_t>(Status::ShortReply, 42); });
         },
         0},
        {"plain value as it is", [] { return DeviceExport<std::int16_t>(1, 0, [](Device&) { return -3; }); }, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
}

TEST(MessageBox, HostHandlerReceivesTextAndCaption) {
    struct Seen {
        std::string text, caption;
    } seen;
    // The handler is a plain function pointer and cannot capture, so `seen` travels through the
    // context pointer.
    QVSetMessageBoxHandler(
        [](const char* text, const char* caption, void* context) {
            auto* s = static_cast<Seen*>(context);
            s->text = text;
            s->caption = caption;
        },
        &seen);
    platform::ShowMessageBox("WSADATA version is not correct!!", "Error");
    // Must come before `seen` goes out of scope, or the handler would keep a pointer to a dead
    // local.
    QVSetMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(seen.text, "WSADATA version is not correct!!");
    EXPECT_EQ(seen.caption, "Error");
}

}  // namespace
}  // namespace qv::hard
