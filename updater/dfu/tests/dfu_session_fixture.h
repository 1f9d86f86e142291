// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The DFU session against the simulator's boot loader on its virtual USB
// bus, reached through the simulator backend of the USB seam: the whole road
// from the bus listing to the flash, with the polling compressed in time.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dfuse_file_temp_folder.h"
#include "qv/dfu/dfu_session.h"
#include "qv/dfu/dfuse_file_writer.h"
#include "qv/platform/usb_sim_bus.h"
#include "qv/sim/dfu_arm_version.h"
#include "qv/sim/instrument_host.h"
#include "qv/sim/virtual_usb_device.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/dfu_mode_switch.h"
#include "qv/sim/usb_bus_server.h"
#include "qv/updater/update_log.h"

namespace qv::dfu::test {

inline constexpr std::uint32_t kFlashBase = 0x08000000;
// The ARM version the images under test carry.
inline constexpr const char* kNewVersion = "2026121501";

// The poll ticks on virtual time: each 500 ms tick takes a few real
// milliseconds, and the clock can be moved on to show long runs.
class QuickTicks final : public DfuTimer {
public:
    std::uint64_t NowMs() override { return nowMs_.load(); }
    void SleepMs(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        nowMs_ += ms + jumpMs_.exchange(0);
    }
    // Added to the clock at the next tick.
    void JumpAtNextTick(std::uint64_t ms) { jumpMs_ = ms; }

private:
    std::atomic<std::uint64_t> nowMs_{0};
    std::atomic<std::uint64_t> jumpMs_{0};
};

class TimeOfDayNoon final : public updater::WorkflowClock {
public:
    void Pause(std::uint32_t) override {}
    updater::TimeOfDay Now() override { return {12, 0, 0}; }
};

class LogTexts final : public updater::LogSink {
public:
    void AppendLogLine(const std::string& line) override {
        std::lock_guard lock(mutex_);
        texts_.push_back(line.substr(kStampLength));
    }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        texts_.clear();
    }

private:
    static constexpr std::size_t kStampLength = std::char_traits<char>::length("12:00:00  ");
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

inline DfuFile OneImageFile(std::uint8_t alternate, std::vector<std::uint8_t> bytes) {
    DfuFile file;
    file.vendorId = sim::DfuBootloaderDevice::kVendorId;
    file.productId = sim::DfuBootloaderDevice::kProductId;
    DfuImage image;
    image.alternate = alternate;
    image.named = true;
    image.name = "ST...";
    image.elements.push_back({kFlashBase, std::move(bytes)});
    file.images.push_back(std::move(image));
    return file;
}

// Poll times kept small so the phases take milliseconds.
inline sim::DfuBootloaderOptions QuickBootLoader(std::string serial = "UNIT-0") {
    sim::DfuBootloaderOptions options;
    options.serial = std::move(serial);
    options.pollTimes = sim::DfuPollTimes{2, 1, 0};
    return options;
}

class DfuSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        socket_ = "tcp:0";  // no Unix-domain sockets: the bus over TCP, on a port it picks
#else
        socket_ = ::testing::TempDir() + "qv-dfu-session-" + std::to_string(::getpid()) + ".sock";
#endif
        bus_ = std::make_unique<sim::VirtualUsbBus>(socket_);
    }
    void TearDown() override {
        session_.reset();
        client_.reset();
        bus_->Stop();
    }

    // Adds a boot loader, in DFU mode from the start; its number on the bus.
    int AddBootLoader(sim::DfuBootloaderOptions options) {
        auto device = std::make_shared<sim::DfuBootloaderDevice>(std::move(options));
        bootLoaders_.push_back(device);
        return bus_->AddDevice(device, true);
    }
    // Adds an instrument with its boot loader behind it, in DFU mode; the
    // boot loader's number on the bus.
    int AddInstrumentInDfuMode(sim::DfuBootloaderOptions options) {
        sim::InstrumentState state = sim::DefaultInstrumentState();
        state.armVersion = "2024061501";
        state.serial = options.serial;
        host_ = std::make_shared<sim::InstrumentHost>(state, sim::FaultPlan{}, options.serial);
        const int instrument = bus_->AddDevice(std::make_shared<sim::InstrumentUsbDevice>(host_), true);
        const int bootLoader = sim::AddBootLoaderBehind(*bus_, instrument, host_, std::move(options));
        sim::EnterDfuMode(*bus_, instrument, bootLoader);
        return bootLoader;
    }
    void Start(DfuDeviceLimits limits = {}) {
        std::string error;
        ASSERT_TRUE(bus_->Start(&error)) << error;
        client_ = platform::MakeSimUsbBus(bus_->ClientAddress());
        session_ = std::make_unique<DfuSession>(DfuEngineLinks{*client_, SteadyDfuTimer(), limits}, &ticks_);
    }

    std::string SaveFile(const DfuFile& file, const std::string& name = "2026121501.dfu") {
        const auto path = folder_ / name;
        SaveDfuFile(file, path);
        return path.string();
    }

    // Saves `file`, lets the session find the one device, and starts the log
    // afresh; the file's path.
    std::string DiscoverWithFile(const DfuFile& file) {
        const std::string path = SaveFile(file);
        EXPECT_EQ(session_->CountDfuDevices(log_), 1);
        texts_.Clear();
        return path;
    }

    // A new bus with no device, for the next case of a table.
    void Restart() {
        TearDown();
        bootLoaders_.clear();
        texts_.Clear();
        SetUp();
    }

    sim::DfuBootloaderDevice& bootLoader(std::size_t n = 0) { return *bootLoaders_.at(n); }

    TempFolder folder_;
    std::string socket_;
    std::unique_ptr<sim::VirtualUsbBus> bus_;
    std::vector<std::shared_ptr<sim::DfuBootloaderDevice>> bootLoaders_;
    std::shared_ptr<sim::InstrumentHost> host_;
    std::unique_ptr<platform::UsbBus> client_;
    QuickTicks ticks_;
    TimeOfDayNoon timeOfDay_;
    LogTexts texts_;
    updater::UpdateLog log_{texts_, timeOfDay_};
    std::unique_ptr<DfuSession> session_;
};

}  // namespace qv::dfu::test
