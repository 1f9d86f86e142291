// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The same 256 KiB image written to the same simulated boot loader on the
// emulated usbfs by this project's DFU engine and by dfu-util, each with the
// boot loader's fast poll times and with times like a real part's: the
// control requests per KiB each host sends (and of them the DfuSe commands
// and status requests), and the wall time of a whole write, side by side.
// The engine sets the address once per element and numbers the blocks on
// from 2; dfu-util sets it before every block. dfu-util's time includes
// starting the program and its bus walk, the engine's its own listing and
// open. Run under umockdev-wrapper, from a release build:
//
//   umockdev-wrapper build/release/bench/dfu_engine_vs_dfu_util_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dfu_hosts.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/dfu_wire.h"
#include "qv/usbfs_testbed/forwarding_usb_device.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace {

using namespace qv;

constexpr std::uint32_t kFlashBase = 0x08000000;
// Four 16 KiB sectors, the 64 KiB one and the first 128 KiB one: six erases.
constexpr std::size_t kImageBytes = 256 * 1024;
constexpr double kImageKiB = kImageBytes / 1024.0;

struct TimingProfile {
    const char* name;
    sim::DfuTiming timing;
};

// The boot loader's own profiles: `fast` is the simulator's default, `real`
// a real part's typical erase and programming times.
const TimingProfile kProfiles[] = {
    {"fast", sim::DfuTiming::Fast},
    {"real", sim::DfuTiming::Real},
};

// Counts what reaches the boot loader's endpoint 0 on its way through.
class RequestCounter final : public usbfs::ForwardingUsbDevice {
public:
    explicit RequestCounter(std::shared_ptr<sim::DfuBootloaderDevice> device) : device_(std::move(device)) {}

    sim::BusStatus Control(const sim::ControlSetup& setup, unsigned timeoutMs,
                           std::vector<std::uint8_t>* data) override {
        ++requests;
        const bool download = setup.requestType == sim::dfu::kClassOut &&
                              setup.request == static_cast<std::uint8_t>(sim::dfu::Request::Dnload);
        if (download && setup.value == sim::dfu::kCommandBlock && setup.length > 0) ++commands;
        if (setup.requestType == sim::dfu::kClassIn &&
            setup.request == static_cast<std::uint8_t>(sim::dfu::Request::GetStatus)) {
            ++statusRequests;
        }
        return device_->Control(setup, timeoutMs, data);
    }

    void Reset() { requests = commands = statusRequests = 0; }

    std::atomic<unsigned> requests{0};
    std::atomic<unsigned> commands{0};
    std::atomic<unsigned> statusRequests{0};

private:
    sim::VirtualUsbDevice& Target() const override { return *device_; }

    std::shared_ptr<sim::DfuBootloaderDevice> device_;
};

std::vector<std::uint8_t> PatternImage() {
    std::vector<std::uint8_t> bytes(kImageBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
    return bytes;
}

// One boot loader per profile on one emulated bus (libusb keeps its view of
// the bus for the whole process), counted; only the one a benchmark writes
// is plugged.
class BootLoaders {
public:
    static BootLoaders& Get() {
        static BootLoaders instance;
        return instance;
    }

    // Plugs profile `index`'s boot loader alone, its counts from zero.
    RequestCounter& Use(std::size_t index) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (i != index) testbed_.Unplug(slots_[i].number);
        }
        testbed_.Plug(slots_[index].number);
        slots_[index].counter->Reset();
        return *slots_[index].counter;
    }
    bool FlashHolds(std::size_t index, const std::vector<std::uint8_t>& image) const {
        std::vector<std::uint8_t> flash;
        return slots_[index].device->Flash(0).Read(kFlashBase, image.size(), &flash) == sim::FlashResult::Ok &&
               flash == image;
    }

private:
    struct Slot {
        std::shared_ptr<sim::DfuBootloaderDevice> device;
        std::shared_ptr<RequestCounter> counter;
        int number = 0;
    };

    BootLoaders() {
        for (const TimingProfile& profile : kProfiles) {
            sim::DfuBootloaderOptions options;
            options.timing = profile.timing;
            Slot slot;
            slot.device = std::make_shared<sim::DfuBootloaderDevice>(std::move(options));
            slot.counter = std::make_shared<RequestCounter>(slot.device);
            slot.number = testbed_.AddDevice(slot.counter, usbfs::DescriptorsOf(*slot.device), false);
            slots_.push_back(std::move(slot));
        }
    }

    usbfs::UsbfsTestbed testbed_;
    std::vector<Slot> slots_;
};

void Report(benchmark::State& state, const RequestCounter& counter) {
    const double runs = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kImageBytes));
    state.counters["requests_per_KiB"] = counter.requests / runs / kImageKiB;
    state.counters["commands_per_run"] = counter.commands / runs;
    state.counters["status_requests_per_run"] = counter.statusRequests / runs;
}

bool Usable(benchmark::State& state) {
    if (!usbfs::UsbfsTestbed::Available()) {
        state.SkipWithError("run under umockdev-wrapper");
        return false;
    }
    return true;
}

void BM_WriteWithEngine(benchmark::State& state) {
    if (!Usable(state)) return;
    const auto profile = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kProfiles[profile].name);
    RequestCounter& counter = BootLoaders::Get().Use(profile);
    const std::vector<std::uint8_t> image = PatternImage();
    for (auto _ : state) {
        if (const std::string error = usbfs::ProgramWithEngine(kFlashBase, image); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (!BootLoaders::Get().FlashHolds(profile, image)) {
        state.SkipWithError("the flash does not hold the image");
        return;
    }
    Report(state, counter);
}

void BM_WriteWithDfuUtil(benchmark::State& state) {
    if (!Usable(state)) return;
    if (!usbfs::DfuUtilInstalled()) {
        state.SkipWithError("dfu-util is not installed");
        return;
    }
    const auto profile = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kProfiles[profile].name);
    RequestCounter& counter = BootLoaders::Get().Use(profile);
    const std::vector<std::uint8_t> image = PatternImage();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qv-dfu-bench-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                               static_cast<std::streamsize>(image.size()));
    for (auto _ : state) {
        const auto run = usbfs::RunDfuUtil({"-a", "0", "-s", "0x08000000", "-D", file.string()});
        if (run.exitStatus != 0) {
            state.SkipWithError(("dfu-util failed: " + run.err).c_str());
            break;
        }
    }
    std::filesystem::remove(file);
    if (!BootLoaders::Get().FlashHolds(profile, image)) {
        state.SkipWithError("the flash does not hold the image");
        return;
    }
    Report(state, counter);
}

// The fast runs a few times, the real ones (several seconds each) once.
BENCHMARK(BM_WriteWithEngine)->Arg(0)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWithDfuUtil)->Arg(0)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWithEngine)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWithDfuUtil)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
