// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument driver's road of the Windows USB backend, against the fake
// system calls: how a transfer is cut into pieces, and how a piece that runs
// out of time or fails ends before the transfer returns.
#include <gtest/gtest.h>

#include <vector>

#include "../src/win/usb_win_devices.h"
#include "fake_windows_usb_calls.h"

namespace qv::platform {
namespace {

using Script = FakeWindowsUsbCalls::PieceScript;
using Log = std::vector<std::string>;

// A transfer length and the pieces it must be cut into, in order; the pieces add up to the length.
struct PieceCase {
    const char* name;
    std::size_t length;
    std::vector<std::uint32_t> pieces;
};

class FileRoadPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(FileRoadPieces, WritesAndReadsInPiecesOfAtMost64BytesEachAtItsOwnOffset) {
    const PieceCase& c = GetParam();
    // One byte more than the transfer, as a guard that a read must leave alone.
    std::vector<std::uint8_t> buffer(c.length + 1);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Multiplying by 7 modulo 256 repeats only after 256 bytes, so neighbouring pieces differ:
        // byte 0 is 0 and byte 64 is 192. A piece sent twice or from the wrong place would show.
        buffer[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        // Expected offsets are multiples of the piece size: for 65 bytes they are 0 and 64.
        offsets.push_back(i * kWinFilePieceSize);
    }

    // Taken before the loop, because the read pass may change the buffer; the guard byte is left
    // out.
    const std::vector<std::uint8_t> original(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(c.length));

    for (const bool write : {true, false}) {
        SCOPED_TRACE(write ? "write" : "read");
        // A new fake for each direction, so the recorded pieces of the write don't mix with those
        // of the read.
        FakeWindowsUsbCalls calls;
        // Piece offsets are measured from this address.
        calls.base = buffer.data();
        auto device = MakeWinFileDevice(calls, &calls);
        const UsbTransferResult r = write ? device->BulkWrite(buffer.data(), c.length, 1000)
                                          : device->BulkRead(buffer.data(), c.length, 1000);
        EXPECT_EQ(r.status, Status::Ok);
        EXPECT_EQ(r.bytes, c.length);
        EXPECT_EQ(calls.pieceLengths, c.pieces);
        EXPECT_EQ(calls.pieceOffsets, offsets);
        if (write) {
            EXPECT_EQ(calls.written, original);
        }
    }
    EXPECT_EQ(buffer[c.length], static_cast<std::uint8_t>(c.length * 7)) << "a byte past the end was read into";
}

// The lengths sit around the limit of 64. 128 must give two pieces and no empty third, 1132 is 17
// * 64 + 44, and a length of 0 succeeds without starting a piece.
INSTANTIATE_TEST_SUITE_P(
    Lengths, FileRoadPieces,
    ::testing::Values(PieceCase{"nothing", 0, {}}, PieceCase{"request", 10, {10}}, PieceCase{"one_whole", 64, {64}},
                      PieceCase{"one_over", 65, {64, 1}}, PieceCase{"two_whole", 128, {64, 64}},
                      PieceCase{"waveform_block", 1132,
                                {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 44}}),
    [](const auto& info) { return info.param.name; });

TEST(FileRoad, EachPieceIsStartedWaitedForWithinTheLimitAndFetchedBeforeItsEventGoes) {
    FakeWindowsUsbCalls calls;
    // Scripts the first piece only; the second takes the fake's default. 70 bytes make pieces of
    // 64 and 6.
    calls.pieces.push_back({.startDone = true});
    std::uint8_t buffer[70];
    auto device = MakeWinFileDevice(calls, &calls);
    EXPECT_EQ(device->BulkRead(buffer, sizeof buffer, 250).status, Status::Ok);
    device.reset();
    // A piece that completes at once still signals its event: waited for like one that runs.
    EXPECT_EQ(calls.LogFrom("piece"), (Log{"piece read 64", "start", "wait 250", "result", "release", "piece read 6",
                                           "start", "wait 250", "result", "release", "close"}));
}

TEST(FileRoad, AShortPieceDoesNotStopTheTransferAndTheTotalCountsWhatMoved) {
    FakeWindowsUsbCalls calls;
    // The first piece moves 10 of its 64 bytes and the second all 64, so the total is 74. The
    // second still starts at offset 64, not at 10, which leaves a gap in the buffer.
    calls.pieces.push_back({.bytes = 10});
    std::vector<std::uint8_t> buffer(128);
    calls.base = buffer.data();
    auto device = MakeWinFileDevice(calls, &calls);
    const UsbTransferResult r = device->BulkRead(buffer.data(), buffer.size(), 1000);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.bytes, 74u);
    EXPECT_EQ(calls.pieceOffsets, (std::vector<std::size_t>{0, 64}));
}

struct PieceFailureCase {
    const char* name;
    Script script;
    Status status;
    Log pieceLog;  // from the failing piece to the close
};

class FileRoadPieceFailure : public ::testing::TestWithParam<PieceFailureCase> {};

TEST_P(FileRoadPieceFailure, EndsTheTransferAfterThePiecesIoIsOverAndStartsNoMorePieces) {
    const PieceFailureCase& c = GetParam();
    FakeWindowsUsbCalls calls;
    // The first piece succeeds, so the scripted ending meets a transfer that is already under way.
    calls.pieces.push_back({});
    calls.pieces.push_back(c.script);
    std::uint8_t buffer[200] = {};
    auto device = MakeWinFileDevice(calls, &calls);
    const UsbTransferResult r = device->BulkRead(buffer, sizeof buffer, 1000);
    device.reset();
    EXPECT_EQ(r.status, c.status);
    // The first piece moved 64 bytes, but a failed transfer reports none of them.
    EXPECT_EQ(r.bytes, 0u);
    // 200 bytes would need four pieces; the third and fourth are not started.
    EXPECT_EQ(calls.pieceLengths.size(), 2u);
    // Only the end of the log is compared. For a log shorter than the expected tail the whole of
    // it is taken, since stepping back past begin() would be undefined.
    const Log tail = calls.log.size() < c.pieceLog.size()
                         ? calls.log
                         : Log(calls.log.end() - static_cast<std::ptrdiff_t>(c.pieceLog.size()), calls.log.end());
    EXPECT_EQ(tail, c.pieceLog);
}

// After a cancel the result is still fetched, because cancelling only asks for the end: until the
// I/O is really over, the system may write into the buffer and signal the event. A refused start
// leaves nothing running, so its log goes straight from "start" to "release".
INSTANTIATE_TEST_SUITE_P(
    Endings, FileRoadPieceFailure,
    ::testing::Values(
        PieceFailureCase{"time_out_is_cancelled_and_awaited",
                         {.wait = WinWaitEnd::TimedOut},
                         Status::Timeout,
                         {"piece read 64", "start", "wait 1000", "cancel", "result", "release", "close"}},
        PieceFailureCase{"failed_wait_is_cancelled_and_awaited",
                         {.wait = WinWaitEnd::Failed},
                         Status::TransferFailed,
                         {"piece read 64", "start", "wait 1000", "cancel", "result", "release", "close"}},
        PieceFailureCase{"start_refused_has_nothing_to_wait_for",
                         {.startError = win32_error::kDeviceNotConnected},
                         Status::Disconnected,
                         {"piece read 64", "start", "release", "close"}},
        PieceFailureCase{"completion_reports_failure",
                         {.resultOk = false, .resultError = win32_error::kGenFailure},
                         Status::Stall,
                         {"piece read 64", "start", "wait 1000", "result", "release", "close"}}),
    [](const auto& info) { return info.param.name; });

TEST(FileRoad, APieceWithoutAnEventFailsTheTransfer) {
    FakeWindowsUsbCalls calls;
    // Without an event there is nothing to wait on for the piece's end.
    calls.eventFails = true;
    std::uint8_t buffer[10] = {};
    auto device = MakeWinFileDevice(calls, &calls);
    EXPECT_EQ(device->BulkWrite(buffer, sizeof buffer, 1000).status, Status::TransferFailed);
}

TEST(FileRoad, CarriesNoControlTransfersOrStringDescriptors) {
    FakeWindowsUsbCalls calls;
    auto device = MakeWinFileDevice(calls, &calls);
    std::uint8_t data[18];
    // A request for the 18-byte USB device descriptor. It is refused without any piece being
    // started, as the last check shows, and a string descriptor comes back empty instead of as an
    // error.
    EXPECT_EQ(device->Control({0x80, 6, 0x0100, 0}, data, sizeof data, 1000).status, Status::TransferFailed);
    EXPECT_EQ(device->StringDescriptor(1), "");
    EXPECT_TRUE(calls.pieceLengths.empty());
}

}  // namespace
}  // namespace qv::platform
