// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// QVGetLastError and QVSetLogHandler: every way an export fails leaves its
// status and reason in the slot it named, and nowhere else; the diagnostic
// lines go where the host says.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QVHardDll.h"
#include "loopback_peer.h"
#include "qv/platform/fake_usb_bus.h"
#include "usb_instrument_setup.h"

namespace qv::hard {
namespace {

using platform::Status;
using test::LoopbackPeer;
using test::SlotReset;
using test::UsbInstrumentSetup;

// Checks that a failed export leaves its status and reason in the slot it named, and that log
// lines reach the host's handler. Each kind of failure has a helper that provokes it on
// kFailingSlot and returns the text its reason must begin with; a FailureCase pairs the helper
// with the expected status, and one parameterised test runs them all. The later tests cover the
// copy into short buffers, slots kept apart even when two threads fail at once, and a handler
// exchanged while another thread logs.
struct Recorded {
    std::int32_t status;
    std::string reason;
};

Recorded LastErrorOf(std::uint16_t dev) {
    char text[QV_ERROR_TEXT_SIZE];
    // Filled with 'x' instead of zeros, so the terminator that ends the returned string has to
    // come from QVGetLastError.
    std::memset(text, 'x', sizeof text);
    const std::int32_t status = QVGetLastError(dev, text, sizeof text);
    return {status, text};
}

// A port nobody listens on any more.
std::uint16_t ClosedPort() {
    // The port number is copied out before `closed` is destroyed at the end of the function.
    LoopbackPeer closed;
    return closed.port();
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test goes on.
void PointAt(std::uint16_t dev, std::uint16_t port) {
    ASSERT_EQ(dsoQVConnectType(dev, QV_LINK_TCP, QV_SET), 1);
    ASSERT_EQ(dsoQVSetNetinfo(dev, LoopbackPeer::kAddress, port), 1);
}

// Spells the address as the reason lines do, so it has to agree with LoopbackPeer::kAddress.
std::string Endpoint(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

// --- one case per way an export fails ---

constexpr std::uint16_t kFailingSlot = 3;

struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Makes an export on kFailingSlot fail; returns what the reason must begin with.
    std::function<std::string(UsbInstrumentSetup&)> fail;
    std::int32_t status;
};

// The port was open a moment ago and is closed again, so the connect is refused at once; TcpLink
// reports that as NoDevice, not as a time-out.
std::string RefusedConnect(UsbInstrumentSetup&) {
    const std::uint16_t port = ClosedPort();
    PointAt(kFailingSlot, port);
    EXPECT_EQ(dsoQVDeviceConnect(kFailingSlot), 0);
    return "connect to " + Endpoint(port) + " refused: Connection refused";
}

// The connect succeeds because the peer listens; the failure comes from the version request, whose
// reply never arrives. The 400 ms in the reason is TcpLink::kReceiveTimeoutMs.
std::string SilentPeer(UsbInstrumentSetup&) {
    LoopbackPeer silent;  // answers nothing
    PointAt(kFailingSlot, silent.port());
    EXPECT_EQ(dsoQVDeviceConnect(kFailingSlot), 1);
    std::int16_t version = 0;
    EXPECT_EQ(dsoGetFPGAVersion(kFailingSlot, &version), 0);
    return "no reply from " + Endpoint(silent.port()) + " within 400 ms";
}

// Nine bytes are one fewer than the ten this query needs, the smallest possible shortfall.
std::string ShortReply(UsbInstrumentSetup& usb) {
    usb.instrument().QueueReply(LoopbackPeer::Bytes(9, 0));
    EXPECT_EQ(dsoQVReadAllSet(kFailingSlot, nullptr, QV_QUERY), 0);
    return "reply 9 bytes, expected 10";
}

// Six bytes whose fourth, 0xDE, is quoted in the reason as the command answered, where this export
// expects 0x0B.
std::string GarbageReply(UsbInstrumentSetup& usb) {
    usb.instrument().QueueReply({0x13, 0x37, 0xC0, 0xDE, 0xFF, 0xEE});
    std::uint8_t block[255];
    EXPECT_EQ(dsoZeroCali(kFailingSlot, block, 0), 0);
    return "reply answers command 0xDE, expected 0x0B";
}

// The text is built by ReportChunkFailure in the USB transport. The read fits in one chunk, hence
// offset 0 of 64, and the 20 ms is the time-out the test gives its UsbInstrumentSetup.
std::string SilentUsbInstrument(UsbInstrumentSetup& usb) {
    usb.instrument().QueueReadTimeout();
    std::int16_t version = 0;
    EXPECT_EQ(dsoGetFPGAVersion(kFailingSlot, &version), 0);
    return "read of 64 bytes at offset 0 of 64 timed out (wait limit 20 ms)";
}

// The stored path no longer opens and the search finds nothing, so UsbOpen makes two reports; the
// reason must still begin with the failed open.
std::string Unplugged(UsbInstrumentSetup& usb) {
    usb.bus().Unplug(usb.instrumentPtr());
    EXPECT_EQ(dsoQVDeviceConnect(kFailingSlot), 0);
    return std::string("cannot open ") + test::kInstrumentPath + ": no such interface present";
}

// UsbOpen returns Permission whether or not its second search finds the interface again, so the
// user is not told that nothing is there. The expected text stops where the installation hint goes
// into detail.
std::string NoPermission(UsbInstrumentSetup& usb) {
    usb.instrument().RefuseOpens(Status::Permission, "LIBUSB_ERROR_ACCESS from libusb_open");
    EXPECT_EQ(dsoQVDeviceConnect(kFailingSlot), 0);
    return std::string("cannot open ") + test::kInstrumentPath +
           ": LIBUSB_ERROR_ACCESS from libusb_open (no permission); install the udev rules";
}

// The missing output pointer is caught before anything is sent, so no instrument has to answer.
std::string MissingBuffer(UsbInstrumentSetup&) {
    EXPECT_EQ(dsoGetFPGAVersion(kFailingSlot, nullptr), 0);
    return "refused before any traffic";
}

// Channel 2 is the first number past the two valid ones, 0 and 1.
std::string WrongChannel(UsbInstrumentSetup&) {
    EXPECT_EQ(dsoQVSetCHVolt(kFailingSlot, 4, 2, QV_SET), 0);
    return "channel 2 refused: 0 is CH1, 1 is CH2";
}

// Has no members of its own; it only carries the FailureCase parameter.
class ExportFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExportFailure, LeavesItsStatusAndReasonUntilTheNextExportOnTheSlot) {
    const FailureCase& c = GetParam();
    // Built before the helper runs, so each case starts from the same prepared slot; the TCP
    // helpers then switch it over themselves.
    UsbInstrumentSetup usb(kFailingSlot, test::kInstrumentPath, 20);
    const std::string expected = c.fail(usb);

    const Recorded first = LastErrorOf(kFailingSlot);
    EXPECT_EQ(first.status, c.status);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // reason may go on after the expected text.
    EXPECT_EQ(first.reason.rfind(expected, 0), 0u) << first.reason;
    const Recorded again = LastErrorOf(kFailingSlot);  // reading is not an export
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.reason, first.reason);

    // A query that succeeds still counts as an export on the slot, so it replaces the recorded
    // failure with Ok and an empty reason.
    dsoQVConnectType(kFailingSlot, 0, QV_QUERY);  // an export that cannot fail
    const Recorded cleared = LastErrorOf(kFailingSlot);
    EXPECT_EQ(cleared.status, QV_STATUS_OK);
    EXPECT_EQ(cleared.reason, "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExportFailure,
    ::testing::Values(FailureCase{"Refused", RefusedConnect, QV_STATUS_NO_DEVICE},
                      FailureCase{"SilentTcpPeer", SilentPeer, QV_STATUS_TIMEOUT},
                      FailureCase{"SilentUsbInstrument", SilentUsbInstrument, QV_STATUS_TIMEOUT},
                      FailureCase{"ShortReply", ShortReply, QV_STATUS_SHORT_REPLY},
                      FailureCase{"GarbageReply", GarbageReply, QV_STATUS_WRONG_REPLY},
                      FailureCase{"Unplugged", Unplugged, QV_STATUS_NO_DEVICE},
                      FailureCase{"NoPermission", NoPermission, QV_STATUS_PERMISSION},
                      FailureCase{"MissingBuffer", MissingBuffer, QV_STATUS_BAD_ARGUMENT},
                      FailureCase{"WrongChannel", WrongChannel, QV_STATUS_BAD_ARGUMENT}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the copy ---

TEST(GetLastError, CutsTheReasonToTheBufferAndWritesNothingForAMissingSlot) {
    SlotReset reset;
    const std::uint16_t port = ClosedPort();
    PointAt(kFailingSlot, port);
    ASSERT_EQ(dsoQVDeviceConnect(kFailingSlot), 0);

    // Eight bytes hold the seven letters of "connect", the start of the reason, plus the
    // terminator.
    char cut[8];
    std::memset(cut, 'x', sizeof cut);
    EXPECT_EQ(QVGetLastError(kFailingSlot, cut, sizeof cut), QV_STATUS_NO_DEVICE);
    EXPECT_STREQ(cut, "connect");
    char untouched = 'x';
    // With size 0 not even a terminator may be written, yet the status is still returned. The null
    // buffer below gets the same treatment despite its size of 100.
    EXPECT_EQ(QVGetLastError(kFailingSlot, &untouched, 0), QV_STATUS_NO_DEVICE);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(QVGetLastError(kFailingSlot, nullptr, 100), QV_STATUS_NO_DEVICE);

    char text[QV_ERROR_TEXT_SIZE] = "kept";
    // QV_SLOT_COUNT is one past the last slot. The -1 says that there is no such slot, and the
    // text stays as it was.
    EXPECT_EQ(QVGetLastError(QV_SLOT_COUNT, text, sizeof text), -1);
    EXPECT_EQ(QVGetLastError(0xFFFF, text, sizeof text), -1);
    EXPECT_STREQ(text, "kept");
}

TEST(GetLastError, ASlotThatNeverFailedHasNoReason) {
    SlotReset reset;
    const Recorded fresh = LastErrorOf(7);
    EXPECT_EQ(fresh.status, QV_STATUS_OK);
    EXPECT_EQ(fresh.reason, "");
}

// --- slots apart ---

TEST(GetLastError, AFailureOnOneSlotLeavesTheOthersRecordAlone) {
    SlotReset reset;
    const std::uint16_t port = ClosedPort();
    PointAt(0, port);
    ASSERT_EQ(dsoQVDeviceConnect(0), 0);
    // Kept as a copy, so the record can be compared after slot 1 has failed in a different way.
    const Recorded slot0 = LastErrorOf(0);

    ASSERT_EQ(dsoQVConnectType(1, QV_LINK_TCP, QV_SET), 1);
    // Fails before any network traffic, since only the connection type was set for this slot.
    ASSERT_EQ(dsoQVDeviceConnect(1), 0);  // no address
    EXPECT_EQ(LastErrorOf(1).status, QV_STATUS_NOT_CONNECTED);
    EXPECT_EQ(LastErrorOf(1).reason, "no address to connect to (dsoQVSetNetinfo not called)");

    EXPECT_EQ(LastErrorOf(0).status, slot0.status);
    EXPECT_EQ(LastErrorOf(0).reason, slot0.reason);
    EXPECT_EQ(slot0.reason.rfind("connect to " + Endpoint(port) + " refused", 0), 0u) << slot0.reason;
}

TEST(GetLastError, TwoThreadsFailingOnTwoSlotsEachKeepTheirOwnReason) {
    SlotReset reset;
    const std::uint16_t ports[2] = {ClosedPort(), ClosedPort()};
    const std::uint16_t slots[2] = {5, 6};
    // One vector per thread, so neither needs a lock; the main thread reads them only after both
    // joins.
    std::vector<std::string> mismatches[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // `t` is captured by value because the loop changes it while the thread runs. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            const std::uint16_t dev = slots[t];
            dsoQVConnectType(dev, QV_LINK_TCP, QV_SET);
            const std::string expected = "connect to " + Endpoint(ports[t]) + " refused";
            for (int round = 0; round < 20; ++round) {
                dsoQVSetNetinfo(dev, LoopbackPeer::kAddress, ports[t]);
                if (dsoQVDeviceConnect(dev) != 0) mismatches[t].push_back("connected");
                const Recorded got = LastErrorOf(dev);
                // Reads back the slot right after its own failure; a reason naming the other
                // thread's port would mean the two records were mixed.
                if (got.status != QV_STATUS_NO_DEVICE || got.reason.rfind(expected, 0) != 0) {
                    mismatches[t].push_back(got.reason);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(mismatches[0].empty()) << ::testing::PrintToString(mismatches[0]);
    EXPECT_TRUE(mismatches[1].empty()) << ::testing::PrintToString(mismatches[1]);
}

// --- the log handler ---

struct CollectedLines {
    // Guards `lines`, since a handler runs on the thread that logs while the test may be counting
    // on another.
    std::mutex mutex;
    std::vector<std::string> lines;

    // Static, so it can serve as a plain function pointer; the collector itself arrives as the
    // context.
    static void Take(const char* line, void* context) {
        auto* self = static_cast<CollectedLines*>(context);
        std::lock_guard lock(self->mutex);
        self->lines.emplace_back(line);
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return lines.size();
    }
};

TEST(LogHandler, GetsTheReasonLinesUntilNullRestoresTheDefault) {
    SlotReset reset;
    ASSERT_EQ(dsoQVConnectType(kFailingSlot, QV_LINK_TCP, QV_SET), 1);
    CollectedLines collected;
    QVSetLogHandler(&CollectedLines::Take, &collected);
    EXPECT_EQ(dsoQVDeviceConnect(kFailingSlot), 0);
    QVSetLogHandler(nullptr, nullptr);
    // This second failure happens after the default is restored, so it must add no line to
    // `collected`.
    EXPECT_EQ(dsoQVDeviceConnect(kFailingSlot), 0);
    // The log line has a prefix naming slot and road and ends in a newline; the reason returned by
    // QVGetLastError has neither.
    EXPECT_EQ(collected.lines,
              (std::vector<std::string>{"QVHardDll: slot 3 TCP: no address to connect to (dsoQVSetNetinfo not called)\n"}));
}

TEST(LogHandler, InstallingWhileAnotherThreadLogsLosesNoLineAndCallsNoOldHandlerAfterwards) {
    SlotReset reset;
    ASSERT_EQ(dsoQVConnectType(kFailingSlot, QV_LINK_TCP, QV_SET), 1);
    CollectedLines first;
    CollectedLines second;
    std::atomic<bool> stop{false};
    // Raised after each connect that fails. Such a connect logs exactly one line, so this is also
    // the number of lines to expect.
    std::atomic<int> failures{0};
    QVSetLogHandler(&CollectedLines::Take, &first);
    std::thread logger([&] {
        while (!stop.load()) failures += dsoQVDeviceConnect(kFailingSlot) == 0 ? 1 : 0;
    });
    while (failures.load() < 50) std::this_thread::yield();
    // Swaps the collector 50 times while the other thread logs. The last pass, i = 49, is odd and
    // leaves `first` installed, so the call after the loop is a real change to `second`.
    for (int i = 0; i < 50; ++i) {
        QVSetLogHandler(&CollectedLines::Take, i % 2 == 0 ? &second : &first);
    }
    QVSetLogHandler(&CollectedLines::Take, &second);
    // Once the call above has returned, `first` must receive nothing more, so this count has to
    // hold to the end.
    const std::size_t firstAtSwitch = first.Count();
    while (failures.load() < 200) std::this_thread::yield();
    stop = true;
    // Joined before the handler is removed; otherwise a late line would go to the default output
    // and be missing from the sum.
    logger.join();
    // Both collectors are locals, so neither may stay installed when the test ends.
    QVSetLogHandler(nullptr, nullptr);
    EXPECT_EQ(first.Count(), firstAtSwitch);
    // Lines may fall to either collector during the swaps, but their sum must equal the failures:
    // fewer means a lost line, more a line delivered twice.
    EXPECT_EQ(first.Count() + second.Count(), static_cast<std::size_t>(failures.load()));
}

}  // namespace
}  // namespace qv::hard
