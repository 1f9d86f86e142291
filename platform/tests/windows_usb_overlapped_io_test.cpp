// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument driver's road over the real system calls, with a named pipe
// in the instrument's place: its server end answers, or never does. Windows
// (and wine) only; SetupAPI is asked too, though it may list nothing.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "../src/win/usb_win_bus.h"
#include "../src/win/usb_win_devices.h"
#include "qv/platform/usb_backends.h"

namespace qv::platform {
namespace {

// A message-mode pipe: every WriteFile of the client arrives as one message,
// so the server sees the pieces a transfer was cut into.
class PipeInstrument : public ::testing::Test {
protected:
    // The order matters. The pipe must exist before the client opens it, and the client opens it
    // before ConnectNamedPipe is called: the pipe is in wait mode, so on this single thread a call
    // without a client would block for good.
    void SetUp() override {
        // The process id keeps parallel runs apart and the counter keeps the tests of one process
        // apart.
        static std::atomic<int> serial{0};
        path_ = "\\\\.\\pipe\\qv-usb-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(serial++);
        // One instance is enough for one client. The 4096-byte buffers let either end write the
        // few bytes of a test before the other end reads them, so one thread can play both sides.
        server_ = CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_DUPLEX,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        ASSERT_NE(server_, INVALID_HANDLE_VALUE);
        Win32Error error = 0;
        WinFileHandle file = SystemWindowsUsbCalls().OpenOverlapped(path_, error);
        ASSERT_NE(file, nullptr) << "error " << error;
        device_ = MakeWinFileDevice(SystemWindowsUsbCalls(), file);
        // The client is already there, so the usual answer is zero with ERROR_PIPE_CONNECTED,
        // which counts as connected.
        const BOOL connected = ConnectNamedPipe(server_, nullptr);
        ASSERT_TRUE(connected || GetLastError() == ERROR_PIPE_CONNECTED);
    }
    void TearDown() override {
        device_.reset();
        // A test that closed the server end itself leaves INVALID_HANDLE_VALUE here, so the handle
        // is not closed twice.
        if (server_ != INVALID_HANDLE_VALUE) {
            CloseHandle(server_);
        }
    }

    // A failed ASSERT in here leaves only this helper; the calling test goes on with its next
    // line.
    void ServerSends(const std::vector<std::uint8_t>& bytes) {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(server_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        ASSERT_EQ(written, bytes.size());
    }

    // One ReadFile takes one message, so the sizes show the cuts. It blocks until a message comes,
    // so count must not exceed the messages written. A message over 256 bytes makes ReadFile fail
    // and ends the list early.
    std::vector<DWORD> ServerMessageSizes(std::size_t count) {
        std::vector<DWORD> sizes;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t message[256];
            DWORD read = 0;
            if (!ReadFile(server_, message, sizeof message, &read, nullptr)) {
                break;
            }
            sizes.push_back(read);
        }
        return sizes;
    }

    std::string path_;
    HANDLE server_ = INVALID_HANDLE_VALUE;
    std::unique_ptr<UsbDevice> device_;
};

TEST_F(PipeInstrument, AWriteArrivesInPiecesOfAtMost64Bytes) {
    std::vector<std::uint8_t> block(130, 0x5A);
    const UsbTransferResult r = device_->BulkWrite(block.data(), block.size(), 1000);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.bytes, 130u);
    EXPECT_EQ(ServerMessageSizes(3), (std::vector<DWORD>{64, 64, 2}));
}

TEST_F(PipeInstrument, AReadGetsWhatTheServerSent) {
    ServerSends({0, 0, 0, 10, 42, 1, 2, 3, 4, 5});
    std::uint8_t reply[64] = {};
    const UsbTransferResult r = device_->BulkRead(reply, sizeof reply, 1000);
    EXPECT_EQ(r.status, Status::Ok);
    ASSERT_EQ(r.bytes, 10u);
    EXPECT_EQ(reply[4], 42);
    EXPECT_EQ(reply[9], 5);
}

TEST_F(PipeInstrument, AReadTheServerNeverAnswersTimesOutAndIsCancelledBeforeItReturns) {
    std::uint8_t reply[64] = {};
    // The server has sent nothing yet, so the 100 ms limit ends this read. The bytes sent below
    // must then reach the second read, which shows that the first no longer waits on the pipe.
    EXPECT_EQ(device_->BulkRead(reply, sizeof reply, 100).status, Status::Timeout);
    // Were the read still pending, these bytes would land in `reply`.
    ServerSends({7, 7, 7, 7});
    std::uint8_t next[64] = {};
    const UsbTransferResult r = device_->BulkRead(next, sizeof next, 1000);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.bytes, 4u);
    EXPECT_EQ(next[0], 7);
    EXPECT_EQ(reply[0], 0) << "the abandoned read wrote into its buffer";
}

TEST_F(PipeInstrument, AClosedServerEndFailsTheTransfer) {
    CloseHandle(server_);
    server_ = INVALID_HANDLE_VALUE;
    std::uint8_t request[10] = {};
    EXPECT_FALSE(device_->BulkWrite(request, sizeof request, 1000).ok());
}

TEST(WindowsUsbSystem, SetupApiGivesTheDeviceSetOfBothClasses) {
    std::vector<WinListedInterface> listed;
    Win32Error error = 0;
    // Only the success of the calls is checked, not the list, because a machine without the
    // instrument lists nothing.
    EXPECT_TRUE(SystemWindowsUsbCalls().ListPresentInterfaces(kInstrumentInterfaceClass, listed, error)) << error;
    EXPECT_TRUE(SystemWindowsUsbCalls().ListPresentInterfaces(kDfuInterfaceClass, listed, error)) << error;
    WindowsUsbBus().ListInterfaces(UsbInterfaceClass::Instrument);
    EXPECT_EQ(WindowsUsbBus().WhyUnreachable(), "");
}

TEST(WindowsUsbSystem, AnAbsentPathIsRefusedAsNoDeviceInTheSystemsWords) {
    UsbOpenFailure why;
    EXPECT_EQ(WindowsUsbBus().Open("\\\\?\\usb#vid_0483&pid_7a10#absent#{4b6c73b2-015b-4855-8bb1-a7a6c03afa88}", &why),
              nullptr);
    EXPECT_EQ(why.status, Status::NoDevice) << why.detail;
    // rfind from position 0 is a test for the prefix: the name of the failed call is fixed, the
    // words after it are the system's.
    EXPECT_EQ(why.detail.rfind("CreateFile: ", 0), 0u) << why.detail;
}

}  // namespace
}  // namespace qv::platform

#endif  // _WIN32
