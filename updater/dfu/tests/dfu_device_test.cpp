// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qv::dfu {
namespace {

using platform::UsbControlSetup;
using platform::Status;
using platform::UsbTransferResult;
using Bytes = std::vector<std::uint8_t>;

// Not zero, so a request that left out the interface number and sent index 0 would fail the wire
// test.
constexpr std::uint8_t kInterface = 3;

// Virtual time: sleeping moves the clock at once.
class VirtualTimer final : public DfuTimer {
public:
    std::uint64_t NowMs() override { return now; }
    // The clock moves here and nowhere else in the fake. A polling loop that asked for the time
    // without sleeping would never reach its limit, and a test with a stuck reply would hang.
    void SleepMs(std::uint32_t ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
    std::uint64_t now = 1000;
    std::vector<std::uint32_t> sleeps;
};

struct WireRequest {
    std::uint8_t requestType;
    std::uint8_t request;
    std::uint16_t value;
    std::uint16_t index;
    std::uint16_t length;
    Bytes data;  // what went out (host to device requests only)
    // The virtual time when the request arrived. Requests themselves take no time, so a gap
    // between two of them is time spent in SleepMs.
    std::uint64_t atMs;
};

// A DFU-mode device of the tests' own: records every control request and
// answers GETSTATUS from a script, then from a small state machine (a
// download goes idle, a zero-length download starts the manifestation).
class ScriptedDfuDevice final : public platform::UsbDevice {
public:
    // The timer is held by reference and must be the one DfuDevice sleeps on, or the recorded
    // times would stand still.
    explicit ScriptedDfuDevice(VirtualTimer& timer) : timer_(timer) {}

    // Bulk transfers fail, so a command that tried to use them would not pass as a success.
    UsbTransferResult BulkWrite(const std::uint8_t*, std::size_t, unsigned) override { return {Status::TransferFailed}; }
    UsbTransferResult BulkRead(std::uint8_t*, std::size_t, unsigned) override { return {Status::TransferFailed}; }
    std::string StringDescriptor(std::uint8_t) override { return {}; }

    UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                              unsigned) override {
        WireRequest wire{setup.requestType, setup.request, setup.value, setup.index, length, {}, timer_.now};
        // The top bit of the request type gives the direction. For 0x21 the buffer holds outgoing
        // bytes and is copied; for 0xA1 it is still to be filled, so `data` stays empty.
        if ((setup.requestType & 0x80) == 0 && data != nullptr) wire.data.assign(data, data + length);
        // Recorded before the hook runs and before any answer. Failed requests are therefore in
        // the list too, and a hook that looks at `requests` finds the current one at the end.
        requests.push_back(wire);
        if (interrupt) {
            // Returning here skips Answer, so an interrupted request neither changes the state nor
            // uses up a script entry.
            if (const Status status = interrupt(wire); status != Status::Ok) return {status, 0};
        }
        return Answer(setup, data, length);
    }

    // Returns copies in sending order, which stay valid when `requests` is cleared or grows.
    std::vector<WireRequest> OfRequest(DfuRequest request) const {
        std::vector<WireRequest> found;
        for (const WireRequest& wire : requests) {
            if (wire.request == static_cast<std::uint8_t>(request)) found.push_back(wire);
        }
        return found;
    }

    // One entry is taken from the front for each GETSTATUS that reaches the answer. A scripted
    // reply leaves `state_` alone, so GETSTATE can report something different.
    std::deque<DfuStatusReply> statusScript;
    // Answers every GETSTATUS once the script is used up, when set.
    std::optional<DfuStatusReply> stuckReply;
    // A status other than Ok ends the request so, before it is answered.
    std::function<Status(const WireRequest&)> interrupt;
    // A value below six cuts the reply short while the transfer still reports Ok, which is how a
    // test gets a truncated answer.
    std::size_t statusReplyLength = kStatusReplyLength;
    Bytes uploadData;
    std::vector<WireRequest> requests;

private:
    UsbTransferResult Answer(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length) {
        switch (static_cast<DfuRequest>(setup.request)) {
            case DfuRequest::Download:
                // A data download is idle at once, so without a script a command finishes at its
                // first poll. An empty one waits in ManifestSync for the next GETSTATUS.
                state_ = length == 0 ? DfuState::ManifestSync : DfuState::DownloadIdle;
                return {Status::Ok, length};
            case DfuRequest::GetStatus: return AnswerStatus(data, length);
            case DfuRequest::Upload: {
                // Gives the smaller of the two sizes: a request for 2048 bytes with two bytes of
                // data returns 2. The data is not used up and the block number is not looked at.
                const std::size_t n = std::min<std::size_t>(length, uploadData.size());
                std::copy_n(uploadData.begin(), n, data);
                return {Status::Ok, n};
            }
            case DfuRequest::GetState: data[0] = static_cast<std::uint8_t>(state_); return {Status::Ok, 1};
            // Detach, ClearStatus and Abort succeed without touching `state_`.
            default: return {Status::Ok, 0};
        }
    }

    // The script comes first, then the stuck reply, then the state machine. Leftover script
    // entries would therefore hide a stuck reply until they are used up.
    UsbTransferResult AnswerStatus(std::uint8_t* data, std::uint16_t length) {
        DfuStatusReply reply{DfuStatus::Ok, 0, state_, 0};
        if (!statusScript.empty()) {
            reply = statusScript.front();
            statusScript.pop_front();
        } else if (stuckReply) {
            reply = *stuckReply;
        } else if (state_ == DfuState::ManifestSync) {
            // The first GETSTATUS after an empty download moves the device on and already reports
            // Manifest. Later polls keep reporting it.
            state_ = DfuState::Manifest;
            reply.state = state_;
        }
        // The poll time goes out as 24 bits, low byte first, so 0x123456 becomes 56 34 12. The
        // final 0xEE lies past the six-byte reply and is sent just when the host asks for more
        // than six bytes and `statusReplyLength` allows it.
        const Bytes bytes{static_cast<std::uint8_t>(reply.status), static_cast<std::uint8_t>(reply.pollTimeoutMs),
                          static_cast<std::uint8_t>(reply.pollTimeoutMs >> 8),
                          static_cast<std::uint8_t>(reply.pollTimeoutMs >> 16), static_cast<std::uint8_t>(reply.state),
                          reply.stringIndex, 0xEE};
        const std::size_t n = std::min<std::size_t>({length, statusReplyLength, bytes.size()});
        std::copy_n(bytes.begin(), n, data);
        return {Status::Ok, n};
    }

    VirtualTimer& timer_;
    DfuState state_ = DfuState::DfuIdle;
};

// The member order matters: `usb` and `device` keep using `timer`, so it is built first and
// destroyed last.
class DfuDeviceTest : public testing::Test {
protected:
    VirtualTimer timer;
    ScriptedDfuDevice usb{timer};
    DfuDevice device{usb, kInterface, timer, DfuDeviceLimits{5000, 2000}};
};

// One call on DfuDevice and the setup fields and outgoing bytes it must produce.
struct WireCase {
    const char* name;
    std::function<DfuDeviceResult(DfuDevice&)> call;
    std::uint8_t requestType;
    DfuRequest request;
    std::uint16_t value;
    std::uint16_t length;
    Bytes data;
};

TEST_F(DfuDeviceTest, EachRequestGoesOutAsTheClassRequestToOurInterface) {
    // These outlive the table, because the lambdas below capture them by reference and write the
    // replies into them.
    std::vector<std::uint8_t> uploaded;
    DfuStatusReply reply;
    DfuState state{};
    const std::vector<WireCase> cases{
        {"detach", [](DfuDevice& d) { return d.Detach(1000); }, 0x21, DfuRequest::Detach, 1000, 0, {}},
        {"download", [](DfuDevice& d) { return d.Download(7, Bytes{1, 2, 3}); }, 0x21, DfuRequest::Download, 7, 3,
         {1, 2, 3}},
        {"upload", [&](DfuDevice& d) { return d.Upload(9, 64, uploaded); }, 0xA1, DfuRequest::Upload, 9, 64, {}},
        {"getstatus", [&](DfuDevice& d) { return d.GetStatus(reply); }, 0xA1, DfuRequest::GetStatus, 0, 6, {}},
        {"clrstatus", [](DfuDevice& d) { return d.ClearStatus(); }, 0x21, DfuRequest::ClearStatus, 0, 0, {}},
        {"getstate", [&](DfuDevice& d) { return d.GetState(state); }, 0xA1, DfuRequest::GetState, 0, 1, {}},
        {"abort", [](DfuDevice& d) { return d.Abort(); }, 0x21, DfuRequest::Abort, 0, 0, {}},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the size check proves one call makes exactly one request,
        // with no hidden status poll.
        usb.requests.clear();
        EXPECT_TRUE(c.call(device).ok());
        ASSERT_EQ(usb.requests.size(), 1u);
        const WireRequest& wire = usb.requests[0];
        EXPECT_EQ(wire.requestType, c.requestType);
        EXPECT_EQ(wire.request, static_cast<std::uint8_t>(c.request));
        EXPECT_EQ(wire.value, c.value);
        EXPECT_EQ(wire.index, kInterface);
        EXPECT_EQ(wire.length, c.length);
        EXPECT_EQ(wire.data, c.data);
    }
}

TEST_F(DfuDeviceTest, RepliesAreDecoded) {
    usb.uploadData = {0xAA, 0xBB};
    Bytes uploaded;
    ASSERT_TRUE(device.Upload(2, 2048, uploaded).ok());
    EXPECT_EQ(uploaded, (Bytes{0xAA, 0xBB}));  // a short block ends the upload

    // The three bytes of the poll time differ, so a decoder that mixed up their order would give
    // another number.
    usb.statusScript = {{DfuStatus::ErrVerify, 0x123456, DfuState::Error, 9}};
    DfuStatusReply reply;
    ASSERT_TRUE(device.GetStatus(reply).ok());  // an error status is an answer, not a failed request
    EXPECT_EQ(reply, (DfuStatusReply{DfuStatus::ErrVerify, 0x123456, DfuState::Error, 9}));

    DfuState state{};
    ASSERT_TRUE(device.GetState(state).ok());
    // The scripted Error reply above did not change the fake's own state, so it is still idle.
    EXPECT_EQ(state, DfuState::DfuIdle);
}

// Commands and data share the DNLOAD request and are told apart by the block number. A command is
// block 0 with its code and the address low byte first, so 0x08004000 follows 0x21 as 00 40 00 08.
TEST_F(DfuDeviceTest, DfuseCommandsAreDownloadsOfBlockZeroAndDataKeepsItsBlockNumber) {
    ASSERT_TRUE(device.SetAddress(0x08004000).ok());
    ASSERT_TRUE(device.EraseSector(0x08020000).ok());
    ASSERT_TRUE(device.WriteBlock(5, Bytes{0xDE, 0xAD}).ok());
    const std::vector<WireRequest> downloads = usb.OfRequest(DfuRequest::Download);
    ASSERT_EQ(downloads.size(), 3u);
    EXPECT_EQ(downloads[0].value, 0);
    EXPECT_EQ(downloads[0].data, (Bytes{0x21, 0x00, 0x40, 0x00, 0x08}));
    EXPECT_EQ(downloads[1].value, 0);
    EXPECT_EQ(downloads[1].data, (Bytes{0x41, 0x00, 0x00, 0x02, 0x08}));
    EXPECT_EQ(downloads[2].value, 5);
    EXPECT_EQ(downloads[2].data, (Bytes{0xDE, 0xAD}));
    EXPECT_EQ(usb.OfRequest(DfuRequest::GetStatus).size(), 3u);  // each one awaited
}

// Each reply's poll time is waited out before the next poll: the first goes out at 0, the second
// at 50 and the third at 50 + 120 = 170 ms.
TEST_F(DfuDeviceTest, PollsThroughBusyHonouringEachPollTime) {
    usb.statusScript = {{DfuStatus::Ok, 50, DfuState::DownloadBusy, 0},
                        {DfuStatus::Ok, 120, DfuState::DownloadBusy, 0},
                        {DfuStatus::Ok, 0, DfuState::DownloadIdle, 0}};
    const std::uint64_t start = timer.now;
    EXPECT_TRUE(device.WriteBlock(2, Bytes(2048, 0x5A)).ok());
    const std::vector<WireRequest> polls = usb.OfRequest(DfuRequest::GetStatus);
    ASSERT_EQ(polls.size(), 3u);
    EXPECT_EQ(polls[0].atMs - start, 0u);
    EXPECT_EQ(polls[1].atMs - start, 50u);
    EXPECT_EQ(polls[2].atMs - start, 170u);
    EXPECT_EQ(device.LastReply().state, DfuState::DownloadIdle);
}

// The busy reply is polled through, and the error in the second reply ends the command. The
// request named in the result is GetStatus, since the download itself was accepted.
TEST_F(DfuDeviceTest, ErrorStatusSurfacesWithTheDevicesStateAndStatus) {
    usb.statusScript = {{DfuStatus::Ok, 10, DfuState::DownloadBusy, 0}, {DfuStatus::ErrWrite, 0, DfuState::Error, 0}};
    const DfuDeviceResult result = device.SetAddress(0x08000000);
    EXPECT_EQ(result.code, DfuResult::DeviceError);
    EXPECT_EQ(result.fault, DfuFault::DeviceStatus);
    EXPECT_EQ(result.request, DfuOperationRequest::GetStatus);
    EXPECT_EQ(result.state, DfuState::Error);
    EXPECT_EQ(result.status, DfuStatus::ErrWrite);
    EXPECT_EQ(result.message, "cannot set address 0x08000000: device reports STATE_DFU_ERROR/STATUS_errWRITE");
}

// Codes without a name must survive decoding and reach the message in hex. A status other than Ok
// counts as a device error even when its meaning is unknown.
TEST_F(DfuDeviceTest, UnknownStateAndStatusBytesAreShownAsNumbers) {
    usb.statusScript = {{static_cast<DfuStatus>(0x42), 0, static_cast<DfuState>(0x33), 0}};
    const DfuDeviceResult result = device.EraseSector(0x08000000);
    EXPECT_EQ(result.fault, DfuFault::DeviceStatus);
    EXPECT_EQ(result.message,
              "cannot erase the sector at 0x08000000: device reports unknown state 0x33/unknown status 0x42");
}

// The status is Ok, so this is not a device error, but a command has to end in DownloadIdle.
// Accepting another state would let a caller go on with a device that has left the download
// sequence.
TEST_F(DfuDeviceTest, CommandEndingOutsideDownloadIdleIsAStateMachineError) {
    usb.statusScript = {{DfuStatus::Ok, 0, DfuState::DfuIdle, 0}};
    const DfuDeviceResult result = device.WriteBlock(3, Bytes{1});
    EXPECT_EQ(result.code, DfuResult::BadStateMachine);
    EXPECT_EQ(result.fault, DfuFault::UnexpectedState);
    EXPECT_EQ(result.state, DfuState::DfuIdle);
}

// A device that stays busy ends in a time-out within the limit, whatever
// poll time it asks for (none, small, or far past the limit).
class StuckBusyTest : public DfuDeviceTest, public testing::WithParamInterface<std::uint32_t> {};

// The elapsed time must be exactly 1000 ms for each poll time. With 0 the loop still has to sleep
// or the clock would stand still; 30 does not divide 1000, so the last wait is cut to the 10 ms
// left after 990; and 0xFFFFFF, the largest 24-bit value, is cut to the whole limit.
TEST_P(StuckBusyTest, EndsInATimeOutAtTheLimit) {
    usb.stuckReply = DfuStatusReply{DfuStatus::Ok, GetParam(), DfuState::DownloadBusy, 0};
    const std::uint64_t start = timer.now;
    DfuStatusReply reply;
    const DfuDeviceResult result = device.WaitWhileBusy(1000, reply);
    EXPECT_EQ(result.fault, DfuFault::TimedOut);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.state, DfuState::DownloadBusy);
    EXPECT_EQ(timer.now - start, 1000u);
    EXPECT_NE(result.message.find("STATE_DFU_DOWNLOAD_BUSY"), std::string::npos) << result.message;
}

INSTANTIATE_TEST_SUITE_P(PollTimes, StuckBusyTest, testing::Values(0u, 30u, 0xFFFFFFu));

// The erase runs under the second of the fixture's two limits, 2000 ms, which is 20 waits of 100
// ms.
TEST_F(DfuDeviceTest, CommandsUseTheirConfiguredLimit) {
    usb.stuckReply = DfuStatusReply{DfuStatus::Ok, 100, DfuState::DownloadBusy, 0};
    const std::uint64_t start = timer.now;
    const DfuDeviceResult result = device.EraseSector(0x08000000);
    EXPECT_EQ(result.fault, DfuFault::TimedOut);
    EXPECT_EQ(timer.now - start, 2000u);
}

// `failing` is the request the hook ends with `status`; the last three fields are what the result
// must then say.
struct TransferFault {
    const char* name;
    DfuRequest failing;
    Status status;
    DfuResult code;
    DfuFault fault;
    DfuOperationRequest request;
};

class TransferFaultTest : public DfuDeviceTest, public testing::WithParamInterface<TransferFault> {};

TEST_P(TransferFaultTest, EndsTheCommandWithTheRequestInProgress) {
    const TransferFault& c = GetParam();
    usb.statusScript = {{DfuStatus::Ok, 5, DfuState::DownloadBusy, 0}};
    usb.interrupt = [&c](const WireRequest& wire) {
        return wire.request == static_cast<std::uint8_t>(c.failing) ? c.status : Status::Ok;
    };
    const DfuDeviceResult result = device.WriteBlock(2, Bytes(16, 1));
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(result.request, c.request);
    // rfind from position 0 matches just at the start, so the message must open with the command,
    // even when the request that failed was a status poll.
    EXPECT_EQ(result.message.rfind("cannot write block 2: ", 0), 0u) << result.message;
}

// A stall is the device refusing, so it maps to DeviceError. A lost device and a time-out map to
// Unexpected and differ in the fault. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaultTest,
    testing::Values(TransferFault{"DownloadStalled", DfuRequest::Download, Status::Stall, DfuResult::DeviceError,
                                  DfuFault::Stalled, DfuOperationRequest::Download},
                    TransferFault{"StatusStalled", DfuRequest::GetStatus, Status::Stall, DfuResult::DeviceError,
                                  DfuFault::Stalled, DfuOperationRequest::GetStatus},
                    TransferFault{"GoneAtDownload", DfuRequest::Download, Status::Disconnected,
                                  DfuResult::Unexpected, DfuFault::Disconnected, DfuOperationRequest::Download},
                    TransferFault{"GoneWhilePolling", DfuRequest::GetStatus, Status::Disconnected,
                                  DfuResult::Unexpected, DfuFault::Disconnected, DfuOperationRequest::GetStatus},
                    TransferFault{"StatusTimedOut", DfuRequest::GetStatus, Status::Timeout, DfuResult::Unexpected,
                                  DfuFault::Transfer, DfuOperationRequest::GetStatus}),
    [](const testing::TestParamInfo<TransferFault>& info) { return std::string(info.param.name); });

// The transfer succeeds with four of the six bytes, so the refusal has to come from checking the
// length of the reply.
TEST_F(DfuDeviceTest, ShortStatusReplyIsRefused) {
    usb.statusReplyLength = 4;
    DfuStatusReply reply;
    const DfuDeviceResult result = device.GetStatus(reply);
    EXPECT_EQ(result.fault, DfuFault::BadReply);
    EXPECT_EQ(result.code, DfuResult::BadStateMachine);
}

// An empty download alone does not start the manifestation; the GETSTATUS after it does. That is
// why the last request must be a status poll and the last reply Manifest.
TEST_F(DfuDeviceTest, LeaveSetsTheAddressThenStartsTheManifestation) {
    EXPECT_TRUE(device.Leave(0x08000000).ok());
    const std::vector<WireRequest> downloads = usb.OfRequest(DfuRequest::Download);
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0].data, (Bytes{0x21, 0x00, 0x00, 0x00, 0x08}));
    EXPECT_EQ(downloads[1].value, kDfuseCommandBlock);
    EXPECT_EQ(downloads[1].length, 0);
    EXPECT_EQ(usb.requests.back().request, static_cast<std::uint8_t>(DfuRequest::GetStatus));
    EXPECT_EQ(device.LastReply().state, DfuState::Manifest);
}

TEST_F(DfuDeviceTest, LeaveCountsAVanishingDeviceAsSuccess) {
    struct Reset {
        DfuRequest at;
        Status seen;  // what the host sees of the device resetting
    };
    for (const Reset reset : {Reset{DfuRequest::Download, Status::Disconnected},
                              Reset{DfuRequest::GetStatus, Status::Disconnected},
                              Reset{DfuRequest::GetStatus, Status::Stall},
                              Reset{DfuRequest::GetStatus, Status::TransferFailed}}) {
        SCOPED_TRACE(std::string(DfuRequestName(reset.at)) + " " + std::to_string(static_cast<int>(reset.seen)));
        usb.requests.clear();
        // The address command goes through; the device resets on the way out.
        usb.interrupt = [this, reset](const WireRequest& wire) {
            const bool leaving = !usb.OfRequest(DfuRequest::Download).empty() &&
                                 usb.OfRequest(DfuRequest::Download).back().length == 0;
            return leaving && wire.request == static_cast<std::uint8_t>(reset.at) ? reset.seen : Status::Ok;
        };
        const DfuDeviceResult result = device.Leave(0x08000000);
        EXPECT_TRUE(result.ok()) << result.message;
    }
}

TEST_F(DfuDeviceTest, LeaveFailsWhenTheDeviceRefuses) {
    // Stalls just the empty download, so the address command before it still succeeds.
    usb.interrupt = [](const WireRequest& wire) {
        return wire.request == static_cast<std::uint8_t>(DfuRequest::Download) && wire.length == 0 ? Status::Stall
                                                                                                   : Status::Ok;
    };
    EXPECT_EQ(device.Leave(0x08000000).fault, DfuFault::Stalled);

    usb.interrupt = nullptr;
    // The first reply completes the address command and the second answers the poll after the
    // empty download. An error there is a refusal, unlike a device that disappears.
    usb.statusScript = {{DfuStatus::Ok, 0, DfuState::DownloadIdle, 0}, {DfuStatus::ErrTarget, 0, DfuState::Error, 0}};
    const DfuDeviceResult refused = device.Leave(0x08000000);
    EXPECT_EQ(refused.fault, DfuFault::DeviceStatus);
    EXPECT_EQ(refused.status, DfuStatus::ErrTarget);
    EXPECT_EQ(refused.message.rfind("cannot leave DFU mode for 0x08000000: ", 0), 0u) << refused.message;
}

// A single download shows that the empty one was never sent. Going on would start the
// manifestation with an address the device has rejected.
TEST_F(DfuDeviceTest, LeaveDoesNotGoOnWhenTheAddressIsRefused) {
    usb.statusScript = {{DfuStatus::ErrAddress, 0, DfuState::Error, 0}};
    const DfuDeviceResult result = device.Leave(0x07000000);
    EXPECT_EQ(result.status, DfuStatus::ErrAddress);
    EXPECT_EQ(usb.OfRequest(DfuRequest::Download).size(), 1u);
}

// Some ROMs announce a poll time shorter than their work and stall a status
// request that comes while they are still busy: three such stalls in one
// wait are taken as "still busy", a fourth ends it with its own reason.
TEST_F(DfuDeviceTest, StalledStatusRequestsWhileBusyAreAskedAgainUpToThreeTimes) {
    for (unsigned stalls = 1; stalls <= 4; ++stalls) {
        SCOPED_TRACE(stalls);
        usb.requests.clear();
        usb.statusScript = {{DfuStatus::Ok, 10, DfuState::DownloadBusy, 0}};
        unsigned stalled = 0;
        usb.interrupt = [&](const WireRequest& wire) {
            const bool laterStatus = wire.request == static_cast<std::uint8_t>(DfuRequest::GetStatus) &&
                                     usb.OfRequest(DfuRequest::GetStatus).size() >= 2;
            if (!laterStatus || stalled == stalls) return Status::Ok;
            ++stalled;
            return Status::Stall;
        };
        const DfuDeviceResult result = device.EraseSector(0x08000000);
        const std::vector<WireRequest> polls = usb.OfRequest(DfuRequest::GetStatus);
        if (stalls <= kDfuBusyStallsTolerated) {
            EXPECT_TRUE(result.ok()) << result.message;
            ASSERT_EQ(polls.size(), stalls + 2);
            EXPECT_EQ(device.LastReply().state, DfuState::DownloadIdle);
        } else {
            EXPECT_EQ(result.fault, DfuFault::Stalled);
            EXPECT_EQ(result.code, DfuResult::DeviceError);
            EXPECT_EQ(result.message,
                      "cannot erase the sector at 0x08000000: DFU_GETSTATUS stalled by the device 4 times while it "
                      "was busy (3 are tolerated)");
            ASSERT_EQ(polls.size(), stalls + 1);
        }
        // The poll time first; after each stall a moment to finish the work.
        EXPECT_EQ(polls[1].atMs - polls[0].atMs, 10u);
        for (std::size_t i = 2; i < polls.size(); ++i) {
            EXPECT_EQ(polls[i].atMs - polls[i - 1].atMs, kDfuStalledStatusRetryMs);
        }
        usb.interrupt = nullptr;
    }
}

TEST_F(DfuDeviceTest, AMassEraseIsWaitedForLongerThanAnyOtherCommand) {
    DfuDevice unbounded(usb, kInterface, timer);
    const std::deque<DfuStatusReply> fortySeconds(40, DfuStatusReply{DfuStatus::Ok, 1000, DfuState::DownloadBusy, 0});
    usb.statusScript = fortySeconds;
    const std::uint64_t start = timer.now;
    const DfuDeviceResult erased = unbounded.MassErase();
    EXPECT_TRUE(erased.ok()) << erased.message;
    EXPECT_EQ(timer.now - start, 40000u);
    ASSERT_EQ(usb.OfRequest(DfuRequest::Download).size(), 1u);
    EXPECT_EQ(usb.OfRequest(DfuRequest::Download)[0].data, (Bytes{0x41}));

    // A sector erase that long is a device stuck at its bound.
    usb.statusScript = fortySeconds;
    const DfuDeviceResult sector = unbounded.EraseSector(0x08000000);
    EXPECT_EQ(sector.fault, DfuFault::TimedOut);
    EXPECT_EQ(sector.message.rfind("cannot erase the sector at 0x08000000: device still in", 0), 0u);

    usb.statusScript.clear();
    usb.stuckReply = DfuStatusReply{DfuStatus::Ok, 1000, DfuState::DownloadBusy, 0};
    const std::uint64_t stuckFrom = timer.now;
    const DfuDeviceResult stuck = unbounded.MassErase();
    EXPECT_EQ(stuck.fault, DfuFault::TimedOut);
    EXPECT_EQ(timer.now - stuckFrom, kDfuMassEraseLimitMs);
    EXPECT_EQ(stuck.message.rfind("cannot erase the whole memory: ", 0), 0u) << stuck.message;
}

// A long poll time is slept in slices: the observer sees the time go by
// (the progress of a long erase) and a stop ends the wait within a slice.
TEST_F(DfuDeviceTest, ALongPollTimeIsSleptInSlicesThatTheObserverSees) {
    usb.statusScript = {{DfuStatus::Ok, 1000, DfuState::DownloadBusy, 0}};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    const DfuBusyObserver observer = [&](std::uint32_t elapsedMs, std::uint32_t announcedMs) {
        seen.emplace_back(elapsedMs, announcedMs);
    };
    ASSERT_TRUE(device.EraseSector(0x08000000, observer).ok());
    ASSERT_EQ(seen.size(), 1000 / kDfuBusySliceMs);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, (i + 1) * kDfuBusySliceMs);
        EXPECT_EQ(seen[i].second, 1000u);
    }

    std::atomic<bool> stop{false};
    DfuDevice stoppable(usb, kInterface, timer, DfuDeviceLimits{5000, 20000, &stop});
    usb.stuckReply = DfuStatusReply{DfuStatus::Ok, 16000, DfuState::DownloadBusy, 0};
    const std::uint64_t start = timer.now;
    const DfuDeviceResult stopped = stoppable.EraseSector(0x08000000, [&](std::uint32_t elapsedMs, std::uint32_t) {
        if (elapsedMs >= 300) stop = true;
    });
    EXPECT_EQ(stopped.fault, DfuFault::Stopped);
    EXPECT_EQ(timer.now - start, 300u);
}

}  // namespace
}  // namespace qv::dfu
