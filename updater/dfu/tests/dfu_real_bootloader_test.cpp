// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The engine against the simulator's boot loader behaving as real ROM boot
// loaders do: busy for the typical times of a real flash, announcing a poll
// time shorter than its work and stalling the status requests that come too
// early, a mass erase of 40 s, a reset at manifestation. The engine's waits
// and the boot loader's busy times run on one virtual clock, so seconds of
// flash work pass in milliseconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "dfu_session_fixture.h"
#include "qv/dfu/dfu_device.h"
#include "qv/dfu/dfu_operation_thread.h"
#include "qv/dfu/dfuse_programmer.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "sim_usb_device.h"

namespace qv::dfu {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kInternalFlash = 0x08000000;
constexpr std::uint32_t kLast128KiBSector = 0x080E0000;

// The engine's clock, which the boot loader's busy times follow too: a sleep
// moves both at once.
class SharedVirtualTime final : public DfuTimer {
public:
    std::uint64_t NowMs() override { return nowMs_; }
    void SleepMs(std::uint32_t ms) override { nowMs_ += ms; }
    std::function<std::chrono::steady_clock::time_point()> BootLoaderClock() {
        return [this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs_)); };
    }

private:
    std::uint64_t nowMs_ = 0;
};

Bytes FirmwareBytes(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
    return bytes;
}

DfuImage OneElement(std::uint32_t address, Bytes bytes) {
    DfuImage image;
    image.elements.push_back({address, std::move(bytes)});
    return image;
}

// A boot loader with the default memories on the shared clock, and the
// engine on it (members in the order they are built).
struct RealBootLoader {
    explicit RealBootLoader(sim::DfuBootloaderOptions options)
        : device(WithClock(std::move(options), time)), usb(device), dfu(usb, 0, time),
          layout(std::get<MemoryLayout>(
              ParseMemoryLayout(device.StringDescriptor(sim::DfuBootloaderDevice::kFirstLayoutString)))),
          programmer(dfu, layout, 2048) {}

    static sim::DfuBootloaderOptions Timed(sim::DfuTiming timing, sim::DfuFaults faults = {}) {
        sim::DfuBootloaderOptions options;
        options.timing = timing;
        options.faults = std::move(faults);
        return options;
    }
    // Fast timing but for a sector erase of `eraseMs`.
    static sim::DfuBootloaderOptions SlowErase(unsigned eraseMs, sim::DfuFaults faults = {}) {
        sim::DfuBootloaderOptions options = Timed(sim::DfuTiming::Fast, std::move(faults));
        options.pollTimes = {eraseMs, 0, 0};
        return options;
    }
    static sim::DfuBootloaderOptions WithClock(sim::DfuBootloaderOptions options, SharedVirtualTime& time) {
        options.clock = time.BootLoaderClock();
        return options;
    }

    Bytes Read(std::uint32_t address, std::size_t length) const {
        Bytes out;
        EXPECT_EQ(device.Flash().Read(address, length, &out), sim::FlashResult::Ok);
        return out;
    }

    SharedVirtualTime time;
    sim::DfuBootloaderDevice device;
    test::SimUsbDevice usb;
    DfuDevice dfu;
    MemoryLayout layout;
    DfuseProgrammer programmer;
};

// Typical times, a poll time of 100 ms announced whatever the work takes,
// and three stalled status requests in every piece of work.
TEST(DfuRealBootLoader, AWholeFlashIsWrittenAtRealTimingWithShortPollTimesAndStalls) {
    sim::DfuFaults faults;
    faults.reportedPollMs = 100;
    faults.busyStatusStalls = kDfuBusyStallsTolerated;
    RealBootLoader b(RealBootLoader::Timed(sim::DfuTiming::Real, faults));
    const Bytes firmware = FirmwareBytes(1024 * 1024 - 4096);
    const DfuImage image = OneElement(kInternalFlash, firmware);

    ASSERT_TRUE(b.programmer.Erase(image).ok());
    // Four 16 KiB sectors, one of 64 KiB and seven of 128 KiB, at their typical times.
    EXPECT_GE(b.time.NowMs(), 4 * 250u + 550u + 7 * 1000u);
    const DfuDeviceResult written = b.programmer.Download(image);
    ASSERT_TRUE(written.ok()) << written.message;
    EXPECT_EQ(b.Read(kInternalFlash, firmware.size()), firmware);
}

TEST(DfuRealBootLoader, ATwoSecondEraseBehindATooShortPollTimeAndStalledStatusRequests) {
    for (unsigned stalls = 0; stalls <= kDfuBusyStallsTolerated + 1; ++stalls) {
        SCOPED_TRACE(stalls);
        sim::DfuFaults faults;
        faults.reportedPollMs = 100;
        faults.busyStatusStalls = stalls;
        RealBootLoader b(RealBootLoader::SlowErase(2000, faults));
        const DfuDeviceResult erased = b.programmer.Erase(OneElement(kLast128KiBSector, Bytes(512, 1)));
        if (stalls <= kDfuBusyStallsTolerated) {
            EXPECT_TRUE(erased.ok()) << erased.message;
            EXPECT_GE(b.time.NowMs(), 2000u);
            EXPECT_EQ(b.device.state(), sim::dfu::State::DnloadIdle);
        } else {
            EXPECT_EQ(erased.fault, DfuFault::Stalled);
            EXPECT_EQ(erased.message,
                      "cannot erase the sector at 0x080E0000: DFU_GETSTATUS stalled by the device 4 times while it "
                      "was busy (3 are tolerated)");
        }
    }
}

// Never a frozen bar: the percent grows while the device is busy with one
// sector for 2 s, and reaches the whole sector only when it is done.
TEST(DfuRealBootLoader, TheEraseProgressMovesWhileTheDeviceIsBusy) {
    RealBootLoader b(RealBootLoader::SlowErase(2000));
    std::vector<std::pair<std::uint64_t, unsigned>> seen;  // time, percent
    const auto progress = [&](unsigned percent) { seen.emplace_back(b.time.NowMs(), percent); };
    ASSERT_TRUE(b.programmer.Erase(OneElement(kLast128KiBSector, Bytes(512, 1)), progress).ok());

    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().second, 0u);
    EXPECT_EQ(seen.back().second, 100u);
    const auto during =
        std::count_if(seen.begin(), seen.end(), [](const auto& s) { return s.second > 0 && s.second < 100; });
    EXPECT_GE(during, 10);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i].second, seen[i - 1].second);
        // A new percent at least every half second, the session's tick.
        EXPECT_LE(seen[i].first - seen[i - 1].first, 500u) << seen[i].second;
    }
}

TEST(DfuRealBootLoader, AFortySecondMassEraseIsWaitedFor) {
    RealBootLoader b(RealBootLoader::SlowErase(40000));
    ASSERT_TRUE(b.dfu.SetAddress(kInternalFlash).ok());
    ASSERT_TRUE(b.dfu.WriteBlock(2, Bytes{1, 2, 3}).ok());
    const DfuDeviceResult erased = b.dfu.MassErase();
    EXPECT_TRUE(erased.ok()) << erased.message;
    EXPECT_GE(b.time.NowMs(), 40000u);
    EXPECT_EQ(b.Read(kInternalFlash, 3), Bytes(3, 0xFF));
}

TEST(DfuRealBootLoader, AResetBeforeTheManifestationIsAnsweredCountsAsLeft) {
    for (const sim::BusStatus reset : {sim::BusStatus::Stall, sim::BusStatus::Disconnected, sim::BusStatus::Failed}) {
        SCOPED_TRACE(static_cast<int>(reset));
        sim::DfuFaults faults;
        faults.resetAtManifestation = reset;
        sim::DfuBootloaderOptions options = RealBootLoader::Timed(sim::DfuTiming::Real, faults);
        bool left = false;
        options.onLeave = [&left](const sim::FlashModel&) { left = true; };
        RealBootLoader b(std::move(options));
        const DfuDeviceResult result = b.dfu.Leave(kInternalFlash);
        EXPECT_TRUE(result.ok()) << result.message;
        EXPECT_TRUE(left);
    }
}

}  // namespace

namespace test {
namespace {

// The return to the application, as the session launches it after an
// upgrade, ends in success when the boot loader resets before it answers.
TEST_F(DfuSessionTest, AReturnToTheApplicationThatTheDeviceAnswersWithAResetSucceeds) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    options.faults.resetAtManifestation = sim::BusStatus::Stall;
    AddInstrumentInDfuMode(std::move(options));
    Start();
    const auto devices = client_->ListInterfaces(platform::UsbInterfaceClass::Dfu);
    ASSERT_EQ(devices.size(), 1u);
    DfuLaunch launch;
    launch.operation = DfuOperation::Return;
    launch.devicePath = devices[0].path;
    launch.layout = std::get<MemoryLayout>(
        ParseMemoryLayout(sim::FlashModel::DefaultInternal().LayoutString("Internal Flash  ", 'g')));
    std::unique_ptr<DfuOperationThread> operation;
    ASSERT_EQ(DfuOperationThread::Launch(std::move(launch), DfuEngineLinks{*client_, ticks_}, operation),
              DfuResult::Success);
    DfuOperationContext context = operation->Status();
    for (int i = 0; i < 500 && context.percent < 100 && Succeeded(context.errorCode); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        context = operation->Status();
    }
    EXPECT_EQ(context.errorCode, DfuResult::Success) << context.failure;
    EXPECT_EQ(context.percent, 100);
    // The instrument comes back as after any return.
    EXPECT_EQ(client_->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 1u);
}

}  // namespace
}  // namespace test
}  // namespace qv::dfu
