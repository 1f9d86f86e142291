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
#include "qv/platform/message_box.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using test::SlotReset;
using test::UsbInstrumentSetup;

TEST(DeviceTable, SlotHoldsLoadValues) {
    SlotReset reset;
    const DeviceSlot& s = Slot(5);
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
    const TcpLink& link = Link(5);
    EXPECT_EQ(link.state(), 0u);
    EXPECT_EQ(link.socket(), platform::kInvalidSocket);
}

TEST(DeviceTable, ResetSlotRestoresLoadValuesAndFreesBuffers) {
    SlotReset reset;
    DeviceSlot& s = Slot(7);
    s.connectionType = kConnectionTcp;
    s.ddsFrequency = 5;
    s.scope.chVolt[1] = 9;
    s.acqBuffer = std::make_unique<std::uint8_t[]>(16);
    std::strcpy(s.devicePath, "x");
    Link(7).SetNetinfo(1, 2);
    ResetSlot(7);
    EXPECT_EQ(s.connectionType, kConnectionUsb);
    EXPECT_EQ(s.ddsFrequency, 1000u);
    EXPECT_EQ(s.scope.chVolt[1], 5);
    EXPECT_EQ(s.acqBuffer, nullptr);
    EXPECT_EQ(s.devicePath[0], '\0');
    EXPECT_EQ(Link(7).state(), 0u);
}

TEST(DeviceTable, MeasureTableIsClearedAtLoadAndKeptWhileThreadsComeAndGo) {
    // Cleared when the library was loaded, before any test ran.
    ClearMeasureTable();
    MeasureTable[4][1][12] = 3.5;
    std::thread([] {}).join();  // a thread of the host starting and ending
    EXPECT_EQ(MeasureTable[4][1][12], 3.5);
    ClearMeasureTable();
    EXPECT_EQ(MeasureTable[4][1][12], 0.0);
}

TEST(ConnectType, SetStoresOneForAnyNonzeroTypeAndQueryReportsIt) {
    SlotReset reset;
    EXPECT_EQ(dsoQVConnectType(2, 0, 0), 0);
    EXPECT_EQ(dsoQVConnectType(2, 7, 1), 1);
    EXPECT_EQ(Slot(2).connectionType, kConnectionTcp);
    EXPECT_EQ(dsoQVConnectType(2, 7, 0), 1);
    EXPECT_EQ(dsoQVConnectType(2, 123, 0), 1);  // query changes nothing
    EXPECT_EQ(Slot(2).connectionType, kConnectionTcp);
    EXPECT_EQ(dsoQVConnectType(2, 0, 9), 1);
    EXPECT_EQ(dsoQVConnectType(2, 0, 0), 0);
    EXPECT_EQ(Link(2).state(), 0u);  // nothing opened
}

TEST(SetNetinfo, StoresAddressAndPortAndMarksAddressSet) {
    SlotReset reset;
    EXPECT_EQ(dsoQVSetNetinfo(4, 0xC0A80164, 5025), 1);
    EXPECT_EQ(Link(4).address(), 0xC0A80164u);
    EXPECT_EQ(Link(4).port(), 5025);
    EXPECT_EQ(Link(4).state(), TcpLink::AddressSet);
}

TEST(GetDevPath, EmptyForASlotThatNeverConnected) {
    SlotReset reset;
    char out[512];
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(dsoGetDevPath(9, out), 0);
    EXPECT_EQ(out[0], '\0');
}

TEST(GetDevPath, CopiesTheAssignedPathWithoutSearching) {
    UsbInstrumentSetup usb(6);
    char out[512];
    EXPECT_EQ(dsoGetDevPath(6, out), static_cast<std::int32_t>(std::strlen(test::kInstrumentPath)));
    EXPECT_STREQ(out, test::kInstrumentPath);
    EXPECT_EQ(usb.bus().ListCalls(), 0);
    EXPECT_EQ(usb.instrument().Opens(), 0);
}

TEST(DeviceIndex, OnlyTheLowSixteenBitsCount) {
    SlotReset reset;
    volatile std::uint32_t wide = 0x10003;  // what a caller with a 32-bit index passes
    EXPECT_EQ(dsoQVConnectType(wide, 1, 1), 1);
    EXPECT_EQ(Slot(3).connectionType, kConnectionTcp);
    EXPECT_EQ(dsoQVSetNetinfo(wide, 0x0A000001, 80), 1);
    EXPECT_EQ(Link(3).address(), 0x0A000001u);
}

TEST(DeviceIndex, IndexesBeyondTheTableAreRejectedWithFailure) {
    SlotReset reset;
    for (std::uint16_t dev : {std::uint16_t{32}, std::uint16_t{33}, std::uint16_t{0x100}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(dev);
        EXPECT_EQ(dsoQVConnectType(dev, 1, 1), 0);
        EXPECT_EQ(dsoQVConnectType(dev, 0, 0), 0);
        EXPECT_EQ(dsoQVSetNetinfo(dev, 1, 1), 0);
        EXPECT_EQ(dsoQVDeviceConnect(dev), 0);
        char out[512] = "junk";
        EXPECT_EQ(dsoGetDevPath(dev, out), 0);
        EXPECT_STREQ(out, "junk");
        std::uint8_t packet[64] = {};
        EXPECT_EQ(SendRequest(dev, packet, 10), 0);
        EXPECT_EQ(ReadReply(dev, packet, 64), 0);
    }
    for (std::uint16_t dev = 0; dev < kDeviceCount; ++dev) {
        EXPECT_EQ(Slot(dev).connectionType, kConnectionUsb);
    }
}

TEST(ExportShim, ExceptionsAndBadIndexesBecomeTheFailureValue) {
    EXPECT_EQ(GuardedCall<std::int16_t>(-12, []() -> std::int16_t { throw std::bad_alloc(); }), -12);
    EXPECT_EQ(DeviceExport<std::int16_t>(3, 0, []() -> std::int16_t { return 7; }), 7);
    bool ran = false;
    EXPECT_EQ(DeviceExport<std::int16_t>(32, 0, [&]() -> std::int16_t {
                  ran = true;
                  return 7;
              }),
              0);
    EXPECT_FALSE(ran);
    EXPECT_THROW(Slot(32), std::out_of_range);
}

TEST(MessageBox, HostHandlerReceivesTextAndCaption) {
    struct Seen {
        std::string text, caption;
    } seen;
    QVSetMessageBoxHandler(
        [](const char* text, const char* caption, void* context) {
            auto* s = static_cast<Seen*>(context);
            s->text = text;
            s->caption = caption;
        },
        &seen);
    platform::ShowMessageBox("WSADATA version is not correct!!", "Error");
    QVSetMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(seen.text, "WSADATA version is not correct!!");
    EXPECT_EQ(seen.caption, "Error");
}

}  // namespace
}  // namespace qv::hard
