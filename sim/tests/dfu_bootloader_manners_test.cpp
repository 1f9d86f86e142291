// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The boot loader as real ROM boot loaders behave: busy as long as a real
// flash takes, a poll time shorter than the work with stalled status
// requests, a reset at manifestation, option bytes and read unprotect that
// reset the device, and the request forms of other DfuSe hosts. The busy
// times run on a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dfu_host.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/dfu_timing.h"

namespace qv::sim {
namespace {

using dfu::State;
using dfu::Status;
using test::DfuHost;
using test::Le32Command;
using test::ManualClock;

constexpr std::uint32_t kInternalFlash = 0x08000000;
constexpr std::uint32_t kOptionBytes = 0x1FFFC000;

class DfuBootloaderManners : public ::testing::Test {
protected:
    DfuBootloaderManners() { Rebuild({}); }

    // A boot loader of `timing` on the test's clock; `faults` and `onLeave` as given.
    void Rebuild(DfuFaults faults, DfuTiming timing = DfuTiming::Real) {
        DfuBootloaderOptions options = test::FastOptions();
        options.timing = timing;
        options.faults = std::move(faults);
        options.clock = clock_.Reader();
        options.onLeave = [this](const FlashModel& flash) { leftWith_ = flash; };
        device_ = std::make_unique<DfuBootloaderDevice>(std::move(options));
        device_->SetSelfUnplug([this] { ++selfUnplugs_; });
        host_.emplace(*device_, [this](unsigned ms) { clock_.Advance(ms); });
        leftWith_.reset();
        selfUnplugs_ = 0;
    }
    DfuHost& host() { return *host_; }
    void SelectOptionBytes() {
        std::vector<std::uint8_t> none;
        const ControlSetup select{dfu::kStandardInterfaceOut, dfu::kSetInterface, 1, 0, 0};
        ASSERT_EQ(device_->Control(select, 1000, &none), BusStatus::Ok);
    }

    ManualClock clock_;
    std::unique_ptr<DfuBootloaderDevice> device_;
    std::optional<DfuHost> host_;
    std::optional<FlashModel> leftWith_;
    int selfUnplugs_ = 0;
};

TEST(DfuTimingProfiles, AreNamedFastAndReal) {
    EXPECT_EQ(DfuTimingNamed("fast"), DfuTiming::Fast);
    EXPECT_EQ(DfuTimingNamed("real"), DfuTiming::Real);
    EXPECT_EQ(DfuTimingNamed("Real"), std::nullopt);
    EXPECT_EQ(DfuTimingNamed(""), std::nullopt);
}

TEST_F(DfuBootloaderManners, RealTimingTakesTheTypicalTimesOfTheFlash) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> command;  // block 0, or empty for a 2 KiB data block at the pointer
        unsigned workMs;
    };
    const std::vector<Case> cases = {
        {"16 KiB sector", Le32Command(dfu::kCmdErase, kInternalFlash + 0x100), 250},
        {"64 KiB sector", Le32Command(dfu::kCmdErase, 0x08010000), 550},
        {"128 KiB sector", Le32Command(dfu::kCmdErase, 0x080E0000), 1000},
        {"mass erase of 1 MiB", {dfu::kCmdErase}, 8000},
        {"set address", Le32Command(dfu::kCmdSetAddress, kInternalFlash), 1},
        {"2 KiB block: 512 words of 16 us", {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool data = c.command.empty();
        const std::vector<std::uint8_t> sent = data ? std::vector<std::uint8_t>(2048, 0x5A) : c.command;
        ASSERT_EQ(host().Out(dfu::Request::Dnload, data ? 2 : 0, sent), BusStatus::Ok);
        const auto first = host().GetStatus();
        EXPECT_EQ(first.state, State::DnBusy);
        EXPECT_EQ(first.pollMs, c.workMs);
        // Really busy that long: asked just before the end, it says what is left.
        clock_.Advance(c.workMs - 1);
        const auto before = host().GetStatus();
        EXPECT_EQ(before.state, State::DnBusy);
        EXPECT_EQ(before.pollMs, 1u);
        clock_.Advance(1);
        EXPECT_EQ(host().GetStatus().state, State::DnloadIdle);
        ASSERT_EQ(host().SetAddress(kInternalFlash).state, State::DnloadIdle);
        ASSERT_EQ(host().Erase(kInternalFlash).state, State::DnloadIdle);
    }
}

TEST_F(DfuBootloaderManners, FastTimingKeepsTheFixedPollTimes) {
    Rebuild({}, DfuTiming::Fast);
    ASSERT_EQ(host().Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, 0x080E0000)), BusStatus::Ok);
    EXPECT_EQ(host().GetStatus().pollMs, test::FastOptions().pollTimes.eraseMs);
}

TEST_F(DfuBootloaderManners, APollTimeShorterThanTheWorkAndStalledStatusRequestsWhileBusy) {
    DfuFaults faults;
    faults.reportedPollMs = 100;
    faults.busyStatusStalls = 3;
    Rebuild(faults);
    ASSERT_EQ(host().Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, 0x080E0000)), BusStatus::Ok);
    EXPECT_EQ(host().GetStatus().pollMs, 100u);  // the 128 KiB sector takes 1 s
    clock_.Advance(100);
    for (int stall = 0; stall < 3; ++stall) {
        EXPECT_EQ(host().GetStatus().bus, BusStatus::Stall) << stall;
        // A stall while busy is no protocol error: the work goes on.
        EXPECT_EQ(device_->state(), State::DnBusy);
        EXPECT_EQ(device_->status(), Status::Ok);
    }
    const auto after = host().GetStatus();
    EXPECT_EQ(after.state, State::DnBusy);
    EXPECT_EQ(after.pollMs, 100u);
    EXPECT_EQ(host().Settle().state, State::DnloadIdle);
    EXPECT_EQ(clock_.Now().time_since_epoch(), std::chrono::milliseconds(1000));

    // Every piece of work has its own stalls.
    ASSERT_EQ(host().Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, 0x080C0000)), BusStatus::Ok);
    ASSERT_EQ(host().GetStatus().state, State::DnBusy);
    EXPECT_EQ(host().GetStatus().bus, BusStatus::Stall);
}

TEST_F(DfuBootloaderManners, AResetAtManifestationEndsTheStatusRequestAndTheDeviceLeaves) {
    for (const BusStatus reset : {BusStatus::Stall, BusStatus::Disconnected}) {
        SCOPED_TRACE(static_cast<int>(reset));
        DfuFaults faults;
        faults.resetAtManifestation = reset;
        Rebuild(faults);
        ASSERT_EQ(host().SetAddress(kInternalFlash).state, State::DnloadIdle);
        ASSERT_EQ(host().Out(dfu::Request::Dnload, 0), BusStatus::Ok);
        EXPECT_EQ(host().GetStatus().bus, reset);
        EXPECT_EQ(selfUnplugs_, 1);
        EXPECT_TRUE(leftWith_.has_value());  // the instrument comes back
        EXPECT_EQ(host().GetStatus().bus, BusStatus::Disconnected);
    }
}

TEST_F(DfuBootloaderManners, OptionBytesAreReprogrammedInPlaceAndTheDeviceResetsAfterEachWrite) {
    for (const std::vector<std::uint8_t>& bytes : {std::vector<std::uint8_t>{0xAA, 0x55}, {0x12, 0x34}}) {
        SelectOptionBytes();
        ASSERT_EQ(host().SetAddress(kOptionBytes).state, State::DnloadIdle);
        ASSERT_EQ(host().Out(dfu::Request::Dnload, 2, bytes), BusStatus::Ok);
        EXPECT_EQ(host().GetStatus().state, State::DnBusy);
        EXPECT_EQ(host().GetStatus().bus, BusStatus::Disconnected);
        const FlashModel optionBytes = device_->Flash(1);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), optionBytes.bytes().begin()));
        // Back after the reset (the key press again): a fresh boot loader.
        device_->Plugged();
    }
    EXPECT_EQ(selfUnplugs_, 2);
}

TEST_F(DfuBootloaderManners, ReadUnprotectWipesTheFlashAndResets) {
    ASSERT_EQ(host().SetAddress(kInternalFlash).state, State::DnloadIdle);
    ASSERT_EQ(host().Download(2, {1, 2, 3}).state, State::DnloadIdle);
    ASSERT_EQ(host().Out(dfu::Request::Dnload, 0, {dfu::kCmdReadUnprotect}), BusStatus::Ok);
    const auto busy = host().GetStatus();
    EXPECT_EQ(busy.state, State::DnBusy);
    EXPECT_EQ(busy.pollMs, 8000u);
    EXPECT_EQ(host().GetStatus().bus, BusStatus::Disconnected);
    ASSERT_TRUE(leftWith_.has_value());
    EXPECT_EQ(std::count(leftWith_->bytes().begin(), leftWith_->bytes().end(), FlashModel::kErased),
              static_cast<long>(leftWith_->size()));
}

// Another host's form: the address set before every block, each sent as
// block 2, and a leave by a zero-length download of block 2.
TEST_F(DfuBootloaderManners, TakesTheAddressBeforeEveryBlockAndALeaveOfBlockTwo) {
    Rebuild({}, DfuTiming::Fast);
    ASSERT_EQ(host().Erase(kInternalFlash).state, State::DnloadIdle);
    std::vector<std::uint8_t> image(3 * 1024 + 100);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
    constexpr std::size_t kBlock = 1024;  // shorter than the transfer size
    for (std::size_t offset = 0; offset < image.size(); offset += kBlock) {
        ASSERT_EQ(host().SetAddress(static_cast<std::uint32_t>(kInternalFlash + offset)).state, State::DnloadIdle);
        const auto end = image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), offset + kBlock));
        ASSERT_EQ(host().Download(2, {image.begin() + static_cast<std::ptrdiff_t>(offset), end}).state,
                  State::DnloadIdle);
    }
    EXPECT_TRUE(std::equal(image.begin(), image.end(), device_->Flash().bytes().begin()));

    ASSERT_EQ(host().SetAddress(kInternalFlash).state, State::DnloadIdle);
    ASSERT_EQ(host().Out(dfu::Request::Dnload, 2), BusStatus::Ok);
    EXPECT_EQ(host().GetStatus().state, State::Manifest);
    EXPECT_TRUE(leftWith_.has_value());
}

}  // namespace
}  // namespace qv::sim
