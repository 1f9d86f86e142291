// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The WinUSB road of the Windows USB backend, against the fake system calls
// (wine's winusb.dll answers nothing, so the fake is its only peer here).
#include <gtest/gtest.h>

#include <vector>

#include "../src/win/usb_win_devices.h"
#include "fake_windows_usb_calls.h"

namespace qv::platform {
namespace {

using Log = std::vector<std::string>;

class WinUsbDeviceRoad : public ::testing::Test {
protected:
    // The fake serves as the call table and as both pointers, so what the device does lands in one
    // log, in order. A test that changes calls.pipes does so before this call.
    std::unique_ptr<UsbDevice> Open() { return MakeWinUsbDevice(calls, &calls, &calls, calls.pipes); }
    FakeWindowsUsbCalls calls;
};

TEST_F(WinUsbDeviceRoad, SetsThePipesTimeLimitOnlyWhenItChangesAndNeverToNoLimit) {
    auto device = Open();
    std::uint8_t data[64] = {};
    device->BulkWrite(data, 10, 1000);
    device->BulkWrite(data, 10, 1000);
    device->BulkRead(data, 64, 200);
    device->BulkRead(data, 64, 0);
    // Pipe 129 is 0x81, endpoint 1 with the IN bit. The second write has the same 1000 ms, so no
    // policy call precedes it. The wait of 0 becomes 1 ms, because WinUSB takes 0 as no limit.
    EXPECT_EQ(calls.log, (Log{"policy 1 1000", "pipe write 1 10", "pipe write 1 10", "policy 129 200",
                              "pipe read 129 64", "policy 129 1", "pipe read 129 64"}));
}

TEST_F(WinUsbDeviceRoad, AReadOfPartOfAPacketAsksForTheWholePacketAndKeepsWhatWasAsked) {
    calls.pipeTransfers.push_back({.data = std::vector<std::uint8_t>(64, 7)});
    auto device = Open();
    // The buffer is longer than the 10 bytes asked for, so data[10] shows whether the rest of the
    // 64-byte packet spilled over.
    std::uint8_t data[20] = {};
    const UsbTransferResult r = device->BulkRead(data, 10, 1000);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.bytes, 10u);
    EXPECT_EQ(calls.log.back(), "pipe read 129 64");
    EXPECT_EQ(data[9], 7);
    EXPECT_EQ(data[10], 0) << "more than asked reached the caller";
}

struct PipeFailureCase {
    const char* name;
    Win32Error error;
    Status status;
    bool reset;
};

class WinUsbPipeFailure : public ::testing::TestWithParam<PipeFailureCase> {};

TEST_P(WinUsbPipeFailure, GivesTheStatusAndClearsAStalledPipe) {
    const PipeFailureCase& c = GetParam();
    FakeWindowsUsbCalls calls;
    calls.pipeTransfers.push_back({.ok = false, .error = c.error});
    auto device = MakeWinUsbDevice(calls, &calls, &calls, calls.pipes);
    std::uint8_t data[64];
    const UsbTransferResult r = device->BulkRead(data, sizeof data, 1000);
    EXPECT_EQ(r.status, c.status);
    // This checks both directions: a stall must end with the reset of the read pipe, and the other
    // errors must not.
    EXPECT_EQ(calls.log.back() == "reset 129", c.reset);
}

// The names become part of the test names, where gtest takes only letters, digits and underscores.
// Code 87 exercises the fallback to TransferFailed.
INSTANTIATE_TEST_SUITE_P(
    Errors, WinUsbPipeFailure,
    ::testing::Values(PipeFailureCase{"time_out", win32_error::kSemTimeout, Status::Timeout, false},
                      PipeFailureCase{"stall", win32_error::kGenFailure, Status::Stall, true},
                      PipeFailureCase{"unplugged", win32_error::kBadCommand, Status::Disconnected, false},
                      PipeFailureCase{"overflow", win32_error::kMoreData, Status::Overflow, false},
                      PipeFailureCase{"other", 87, Status::TransferFailed, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(WinUsbDeviceRoad, AnInterfaceWithoutBulkPipesRefusesBulkTransfersButServesEndpointZero) {
    calls.pipes = {};
    calls.controls.push_back({.data = {1, 2, 3}});
    auto device = Open();
    std::uint8_t data[6] = {};
    // The write is refused before any system call: the log below starts with the control transfer,
    // whose time limit goes to pipe 0. That transfer asks for 6 bytes and gets 3, and a short
    // answer is still Ok.
    EXPECT_EQ(device->BulkWrite(data, sizeof data, 1000).status, Status::TransferFailed);
    const UsbTransferResult r = device->Control({0xA1, 3, 0, 0}, data, sizeof data, 500);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.bytes, 3u);
    EXPECT_EQ(calls.log, (Log{"policy 0 500", "control 3 6"}));
}

TEST_F(WinUsbDeviceRoad, SetInterfaceGoesThroughWinUsbsOwnCall) {
    auto device = Open();
    // Type 0x01 with request 0x0B is the standard SET_INTERFACE, and value 2 is the alternate
    // setting. The log must hold no control transfer and no policy call.
    EXPECT_TRUE(device->Control({0x01, 0x0B, 2, 0}, nullptr, 0, 1000).ok());
    EXPECT_EQ(calls.log, (Log{"alternate 2"}));
}

TEST_F(WinUsbDeviceRoad, StringDescriptorsComeAsAsciiWithWiderUnitsAsQuestionMarks) {
    // "Ok" then U+00E9, and a trailing byte past bLength that is not text.
    calls.strings[2] = {8, 3, 'O', 0, 'k', 0, 0xE9, 0x00, 'x', 0};
    auto device = Open();
    // The length byte 8 covers two header bytes and three UTF-16 units, which ends the text before
    // 'x'. Index 3 has no entry in the fake, and index 0 is the language table in USB, not a text;
    // both give an empty string.
    EXPECT_EQ(device->StringDescriptor(2), "Ok?");
    EXPECT_EQ(device->StringDescriptor(3), "");
    EXPECT_EQ(device->StringDescriptor(0), "");
}

TEST_F(WinUsbDeviceRoad, ClosingFreesWinUsbBeforeTheFile) {
    // The WinUSB handle is built on the file handle, so it has to go first.
    Open().reset();
    EXPECT_EQ(calls.log, (Log{"winusb free", "close"}));
}

}  // namespace
}  // namespace qv::platform
