// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's IN endpoint on the virtual bus: each client reads only the
// answers to its own requests, unread answers are bounded, and a client that
// leaves takes its answers with it.
#include <gtest/gtest.h>

#include "qv/sim/virtual_usb_device.h"
#include "qv/sim/wire.h"
#include "request_builder.h"

namespace qv::sim {
namespace {

namespace sys = wire::system;
using test::Req;

constexpr BusClient kUpdater = 1;
constexpr BusClient kScopeProgram = 2;

struct ReplyQueue : ::testing::Test {
    void Write(BusClient client, std::uint8_t code) {
        const auto r = Req(3, 1, code);
        std::size_t written = 0;
        ASSERT_EQ(device.BulkWrite(client, r.data(), r.size(), &written), BusStatus::Ok);
    }
    // The code the next answer for `client` echoes, or -1 when none is there.
    int NextCode(BusClient client) {
        std::vector<std::uint8_t> data;
        if (device.BulkRead(client, 64, 0, &data) != BusStatus::Ok || data.size() < 4) return -1;
        return data[3];
    }

    InstrumentUsbDevice device{std::make_shared<InstrumentHost>()};
};

TEST_F(ReplyQueue, AClientNeverReadsAnotherClientsAnswer) {
    Write(kUpdater, sys::kFpgaVersion);  // asked, never read
    Write(kScopeProgram, sys::kArmVersion);
    EXPECT_EQ(NextCode(kScopeProgram), sys::kArmVersion);
    EXPECT_EQ(NextCode(kScopeProgram), -1);
    EXPECT_EQ(NextCode(kUpdater), sys::kFpgaVersion);
}

TEST_F(ReplyQueue, UnreadAnswersAreBoundedAndTheOldestGoFirst) {
    for (std::size_t i = 0; i < 3 * InstrumentUsbDevice::kMaxPendingPackets; ++i) Write(kUpdater, sys::kFpgaVersion);
    Write(kUpdater, sys::kArmVersion);
    EXPECT_EQ(device.PendingPackets(), InstrumentUsbDevice::kMaxPendingPackets);
    int last = -1;
    for (std::size_t i = 0; i < InstrumentUsbDevice::kMaxPendingPackets; ++i) last = NextCode(kUpdater);
    EXPECT_EQ(last, sys::kArmVersion);
    EXPECT_EQ(NextCode(kUpdater), -1);
}

TEST_F(ReplyQueue, AClientThatLeavesTakesItsAnswers) {
    Write(kUpdater, sys::kFpgaVersion);
    Write(kUpdater, sys::kFpgaVersion);
    Write(kScopeProgram, sys::kArmVersion);
    device.ClientLeft(kUpdater);
    EXPECT_EQ(device.PendingPackets(), 1u);
    EXPECT_EQ(NextCode(kUpdater), -1);
    EXPECT_EQ(NextCode(kScopeProgram), sys::kArmVersion);
}

}  // namespace
}  // namespace qv::sim
