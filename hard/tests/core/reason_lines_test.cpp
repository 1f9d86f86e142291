// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reason lines: every failure on either road leaves a debug line naming the
// library, the slot, the road and what the platform said.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/routing.h"
#include "debug_lines.h"
#include "transfer_printing.h"
#include "loopback_peer.h"
#include "qv/platform/fake_usb_bus.h"
#include "qv/platform/usb_sim_bus.h"
#include "silent_listener.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using platform::Status;
using platform::Status;
using test::DebugLines;
using test::LoopbackPeer;
using test::SlotReset;
using test::UsbInstrumentSetup;

// Provokes failures on the USB and TCP roads and compares the debug line each one leaves, word for
// word where the text is fixed. USB failures are queued on a fake instrument or come from a
// simulator socket that does not exist; TCP failures come from loopback sockets. The recorder is
// created after the setup and just before the calls under test, so lines from the setup stay out
// of the count. SlotPrefix builds the start that library, slot and road give a line, and
// OnlyReason uses it to pick the line out.
std::string SlotPrefix(std::uint16_t dev, const char* road) {
    return "QVHardDll: slot " + std::to_string(dev) + " " + road + ": ";
}

// The one reason line of `debug` for that slot and road; fails the test when
// there is not exactly one.
std::string OnlyReason(const DebugLines& debug, std::uint16_t dev, const char* road) {
    const auto found = debug.StartingWith(SlotPrefix(dev, road));
    // A function that returns a value cannot use the ASSERT macros, so a wrong count is recorded
    // here and the function carries on.
    EXPECT_EQ(found.size(), 1u) << ::testing::PrintToString(debug.Lines());
    // Guards front(), which is undefined on an empty vector; the caller then compares against an
    // empty string and fails normally.
    return found.empty() ? std::string() : found.front();
}

// --- USB opens ---

struct RefusalCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // characters GoogleTest accepts there.
    const char* name;
    Status status;
    // Text the fake bus reports with the refusal; it must reappear unchanged in the reason line.
    const char* detail;
    bool udevHint;
};

class UsbOpenRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UsbOpenRefused, ConnectNamesSlotPathAndPlatformReason) {
    const RefusalCase& c = GetParam();
    UsbInstrumentSetup usb(3);
    usb.instrument().RefuseOpens(c.status, c.detail);
    DebugLines debug;
    EXPECT_EQ(dsoQVDeviceConnect(3), 0);
    const std::string line = OnlyReason(debug, 3, "USB");
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test. The rest of the line is left open because the permission case adds a hint after the
    // detail.
    EXPECT_EQ(line.rfind(SlotPrefix(3, "USB") + "cannot open " + test::kInstrumentPath + ": " + c.detail, 0), 0u)
        << line;
    const bool hinted = line.find("install the udev rules (Driver/linux/install-udev-rules.sh beside "
                                  "LyraAutoUpdate, or see docs/updater.md) and plug the instrument in "
                                  "again\n") != std::string::npos;
    // Compared in both directions: the hint must be there for a permission refusal and must be
    // absent for the others, where udev rules would not help.
    EXPECT_EQ(hinted, c.udevHint) << line;
    // The setup had assigned a path to this slot, so an empty one here means the failed connect
    // gave it up.
    EXPECT_EQ(DeviceAt(3).devicePath[0], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, UsbOpenRefused,
    ::testing::Values(RefusalCase{"Permission", Status::Permission, "LIBUSB_ERROR_ACCESS from libusb_open", true},
                      RefusalCase{"Busy", Status::Busy, "LIBUSB_ERROR_BUSY from libusb_claim_interface", false},
                      RefusalCase{"Other", Status::OpenFailed, "LIBUSB_ERROR_IO from libusb_open", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsbReasonLines, NoInstrumentOnTheBusSaysNoneWasFound) {
    UsbInstrumentSetup usb(0);
    DebugLines debug;
    // The one instrument belongs to slot 0. An interface held by another device is not eligible,
    // so slot 5 finds nothing although the bus is not empty.
    EXPECT_EQ(dsoQVDeviceConnect(5), 0);
    EXPECT_EQ(OnlyReason(debug, 5, "USB"),
              SlotPrefix(5, "USB") + "no instrument found (no free interface whose path carries vid_0483&pid_7a10)\n");
}

TEST(UsbReasonLines, UnpluggedInstrumentNamesTheOldPathThenTheEmptySearch) {
    UsbInstrumentSetup usb(1);
    // Unplugging after the path was assigned leaves the slot with a stale path, the case in which
    // an open makes one fresh search.
    usb.bus().Unplug(usb.instrumentPtr());
    DebugLines debug;
    std::uint8_t request[10] = {0, 10, 3, 1, 12};
    EXPECT_EQ(SendRequest(DeviceAt(1), request, sizeof request), Refused(Status::NoDevice));
    // The order matters: first the failed open of the old path, then the search that found
    // nothing. Two lines are expected, so OnlyReason cannot be used.
    EXPECT_EQ(debug.StartingWith(SlotPrefix(1, "USB")),
              (std::vector<std::string>{
                  SlotPrefix(1, "USB") + "cannot open " + test::kInstrumentPath + ": no such interface present\n",
                  SlotPrefix(1, "USB") +
                      "no instrument found (no free interface whose path carries vid_0483&pid_7a10)\n"}));
}

TEST(UsbReasonLines, SimulatorSocketThatIsNotThereSaysUsbGoesNowhere) {
    SlotReset reset;
    const std::string path = ::testing::TempDir() + "qv-reason-no-such-socket";
    const auto bus = platform::MakeSimUsbBus(path);
    platform::ScopedUsbBusOverride use(*bus);
    DebugLines debug;
    EXPECT_EQ(dsoQVDeviceConnect(0), 0);
#ifdef _WIN32
    const std::string why =
        "a socket path, which Windows programs cannot use: give tcp:HOST:PORT (qvsim --usb-bus tcp:PORT)";
#else
    const std::string why = "which cannot be found (No such file or directory)";
#endif
    EXPECT_EQ(OnlyReason(debug, 0, "USB"), SlotPrefix(0, "USB") +
                                               "no instrument reachable, USB goes nowhere: QV_USB_SIM names " +
                                               path + ", " + why + "\n");
}

// --- USB transfers ---

struct ChunkFailureCase {
    const char* name;
    // Chooses the direction: true sends a 10-byte request, false reads a reply into 64 bytes.
    bool write;
    Status status;
    // What must follow the slot prefix, including the final newline; the comparison is exact.
    const char* expected;
};

class UsbChunkFailure : public ::testing::TestWithParam<ChunkFailureCase> {};

TEST_P(UsbChunkFailure, NamesTheExchangeAndWhatHappened) {
    const ChunkFailureCase& c = GetParam();
    // The 20 is the slot's USB time-out, and it returns in the expected texts as the wait limit of
    // 20 ms.
    UsbInstrumentSetup usb(2, test::kInstrumentPath, 20);
    std::uint8_t buffer[64] = {0, 10, 3, 1, 12};
    DebugLines debug;
    if (c.write) {
        usb.instrument().QueueWriteFailure(c.status);
        EXPECT_EQ(SendRequest(DeviceAt(2), buffer, 10), Refused(c.status));
    } else if (c.status == Status::Timeout) {
        // A time-out is queued through a call of its own, which is why it has a separate branch
        // from the other read failures.
        usb.instrument().QueueReadTimeout();
        EXPECT_EQ(ReadReply(DeviceAt(2), buffer, sizeof buffer), Refused(Status::Timeout));
    } else {
        usb.instrument().QueueReadFailure(c.status);
        EXPECT_EQ(ReadReply(DeviceAt(2), buffer, sizeof buffer), Refused(c.status));
    }
    // Both transfers fit in one chunk of at most 64 bytes, so the failure is at offset 0 and the
    // chunk size equals the total: 10 of 10 or 64 of 64.
    EXPECT_EQ(OnlyReason(debug, 2, "USB"), SlotPrefix(2, "USB") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UsbChunkFailure,
    ::testing::Values(
        ChunkFailureCase{"ReadTimeout", false, Status::Timeout,
                         "read of 64 bytes at offset 0 of 64 timed out (wait limit 20 ms)\n"},
        ChunkFailureCase{"ReadOverflow", false, Status::Overflow,
                         "read of 64 bytes at offset 0 of 64 got more bytes than it asked for (wait limit 20 ms)\n"},
        ChunkFailureCase{"ReadGone", false, Status::Disconnected,
                         "read of 64 bytes at offset 0 of 64 found the device gone (wait limit 20 ms)\n"},
        ChunkFailureCase{"WriteGone", true, Status::Disconnected,
                         "write of 10 bytes at offset 0 of 10 found the device gone (wait limit 20 ms)\n"},
        ChunkFailureCase{"WriteStall", true, Status::Stall,
                         "write of 10 bytes at offset 0 of 10 was stalled by the device (wait limit 20 ms)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsbReasonLines, SuccessfulTransfersLeaveNoReason) {
    UsbInstrumentSetup usb(0);
    // Five bytes answer a read of 64. A short reply ends the read successfully with 5 moved, so it
    // must not leave a reason line either.
    usb.instrument().QueueReply({0, 0, 0, 10, 0x42});
    DebugLines debug;
    std::uint8_t buffer[64] = {0, 10, 3, 1, 12};
    EXPECT_EQ(dsoQVDeviceConnect(0), 1);
    EXPECT_EQ(SendRequest(DeviceAt(0), buffer, 10), Moved(10));
    EXPECT_EQ(ReadReply(DeviceAt(0), buffer, sizeof buffer), Moved(5));
    // The prefix names no slot or road, so a stray line from any of them would fail the test.
    EXPECT_TRUE(debug.StartingWith("QVHardDll: ").empty()) << ::testing::PrintToString(debug.Lines());
}

// --- TCP ---

constexpr std::uint16_t kTcpDev = 4;

// A failed ASSERT in here returns from this helper but not from the test that called it; the
// failure is still recorded.
void PointAt(std::uint16_t port) {
    ASSERT_EQ(dsoQVConnectType(kTcpDev, 1, 1), 1);
    ASSERT_EQ(dsoQVSetNetinfo(kTcpDev, LoopbackPeer::kAddress, port), 1);
}

TEST(TcpReasonLines, RefusedConnectGivesAddressPortAndErrnoTextBesideTheProtocolLine) {
    SlotReset reset;
    std::uint16_t port;
    {
        // The inner scope closes the listening socket, so the port number is known to have been
        // free a moment ago and a connect to it is refused.
        LoopbackPeer closed;  // a port nobody listens on any more
        port = closed.port();
    }
    PointAt(port);
    DebugLines debug;
    EXPECT_EQ(dsoQVDeviceConnect(kTcpDev), 0);
    const std::string endpoint = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(OnlyReason(debug, kTcpDev, "TCP"),
              SlotPrefix(kTcpDev, "TCP") + "connect to " + endpoint + " refused: Connection refused\n");
    // The older protocol line must still appear beside the reason line. It separates the octets
    // with commas, and its error number is left out of the comparison.
    EXPECT_EQ(debug.StartingWith("Connected:127,0,0,1:" + std::to_string(port) + "  Failed!! with other error ").size(),
              1u);
}

TEST(TcpReasonLines, ConnectWithoutAddressSaysSo) {
    SlotReset reset;
    ASSERT_EQ(dsoQVConnectType(kTcpDev, 1, 1), 1);
    DebugLines debug;
    EXPECT_EQ(dsoQVDeviceConnect(kTcpDev), 0);
    EXPECT_EQ(OnlyReason(debug, kTcpDev, "TCP"),
              SlotPrefix(kTcpDev, "TCP") + "no address to connect to (dsoQVSetNetinfo not called)\n");
}

TEST(TcpReasonLines, HandshakeStillUnderWayAfterTheWaitIsReportedAsTimedOut) {
    SlotReset reset;
    test::SilentListener listener;
    // With the accept queue full, the handshake cannot finish, so the connect runs into its time
    // limit without being refused.
    ASSERT_TRUE(listener.FillBacklog());
    PointAt(listener.port());
    DebugLines debug;
    // The call reports success even though the handshake is unfinished, so the reason line is the
    // sign that something is still open.
    EXPECT_EQ(dsoQVDeviceConnect(kTcpDev), 1);
    EXPECT_EQ(OnlyReason(debug, kTcpDev, "TCP"),
              SlotPrefix(kTcpDev, "TCP") + "connect to 127.0.0.1:" + std::to_string(listener.port()) +
                  " timed out after 1000 ms; counted as connected, a failure will show on the first send\n");
}

TEST(TcpReasonLines, TrafficOnAnUnconnectedLinkIsRefusedWithAReason) {
    SlotReset reset;
    // The port does not matter: without a connect call nothing is sent to it.
    PointAt(9);
    DebugLines debug;
    std::uint8_t buffer[64] = {0, 10, 3, 1, 12};
    EXPECT_EQ(SendRequest(DeviceAt(kTcpDev), buffer, 10), Refused(Status::NotConnected));
    EXPECT_EQ(ReadReply(DeviceAt(kTcpDev), buffer, sizeof buffer), Refused(Status::NotConnected));
    // One line for the send and one for the receive, in call order; each names the direction that
    // was refused.
    EXPECT_EQ(debug.StartingWith(SlotPrefix(kTcpDev, "TCP")),
              (std::vector<std::string>{
                  SlotPrefix(kTcpDev, "TCP") + "send refused: not connected (dsoQVDeviceConnect first)\n",
                  SlotPrefix(kTcpDev, "TCP") + "receive refused: not connected (dsoQVDeviceConnect first)\n"}));
}

TEST(TcpReasonLines, SilentPeerGivesNoReplyWithinTheReceiveTimeout) {
    SlotReset reset;
    LoopbackPeer peer;
    PointAt(peer.port());
    // Connected before the recorder starts, so only lines from the receive are compared.
    ASSERT_EQ(dsoQVDeviceConnect(kTcpDev), 1);
    DebugLines debug;
    std::uint8_t buffer[64];
    // The peer accepted the connection but has no reply queued, so the receive waits out the
    // link's 400 ms, the figure the line then quotes.
    EXPECT_EQ(ReadReply(DeviceAt(kTcpDev), buffer, sizeof buffer), Refused(Status::Timeout));
    EXPECT_EQ(OnlyReason(debug, kTcpDev, "TCP"), SlotPrefix(kTcpDev, "TCP") + "no reply from 127.0.0.1:" +
                                                     std::to_string(peer.port()) + " within 400 ms\n");
}

}  // namespace
}  // namespace qv::hard
