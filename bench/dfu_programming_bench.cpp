// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Programming a 512 KiB image (erase of the touched sectors, then 256 blocks
// of 2 KiB) into the simulator's boot loader with every poll time at 0, so the
// run costs only the engine, the transport and the simulated device: the
// throughput, and the engine's own CPU per 2 KiB block, which has to stay far
// below a 1 ms USB frame for the bus (not the host) to set the pace.
//
// In-process the simulator answers on the benchmark thread. Reading the
// thread CPU clock costs a system call (over a microsecond on a virtual
// machine), so timing every control transfer would measure mostly the clock;
// instead the transfers of one run are recorded, and after the timed runs
// they are played to the device again on their own: that is the simulator's
// share, and the engine's is the rest. Over the virtual bus the simulator
// answers on the bus server's threads: the benchmark thread's CPU is the
// engine plus the client side of the socket, and the simulator's is the rest
// of the process.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "qv/dfu/dfu_device.h"
#include "qv/dfu/dfu_timer.h"
#include "qv/dfu/dfuse_programmer.h"
#include "qv/dfu/memory_layout.h"
#include "qv/platform/usb_sim_bus.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/usb_bus_server.h"
#include "sim_usb_device.h"

namespace {

using namespace qv;

constexpr std::uint32_t kFlashBase = 0x08000000;
constexpr std::size_t kImageBytes = 512 * 1024;
constexpr std::uint16_t kTransferSize = 2048;
constexpr double kBlocksPerRun = static_cast<double>(kImageBytes / kTransferSize);
constexpr double kImageKiB = static_cast<double>(kImageBytes) / 1024.0;

std::int64_t CpuNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t ThreadCpuNs() { return CpuNs(CLOCK_THREAD_CPUTIME_ID); }
std::int64_t ProcessCpuNs() { return CpuNs(CLOCK_PROCESS_CPUTIME_ID); }

// The engine gives a busy device at least 1 ms between status requests even
// when it asks for 0, which would put over 256 ms of sleeping into every run
// and hide the CPU cost this benchmark is after. The clock is real; only the
// sleep is skipped, and with poll times of 0 the device is never busy for
// longer than one status request anyway.
class NoSleepTimer final : public dfu::DfuTimer {
public:
    std::uint64_t NowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void SleepMs(std::uint32_t) override {}
};

// One control transfer as the engine made it, with what it came back with.
struct RecordedTransfer {
    platform::UsbControlSetup setup;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> out;  // the OUT data stage; empty for IN
    platform::UsbTransferResult result;
};

// Passes transfers through to `inner`, keeping each one while recording is on.
class RecordingUsbDevice final : public platform::UsbDevice {
public:
    explicit RecordingUsbDevice(platform::UsbDevice& inner) : inner_(inner) {}

    platform::UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        return inner_.BulkWrite(data, length, timeoutMs);
    }
    platform::UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        return inner_.BulkRead(data, length, timeoutMs);
    }
    platform::UsbTransferResult Control(const platform::UsbControlSetup& setup, std::uint8_t* data,
                                        std::uint16_t length, unsigned timeoutMs) override {
        if (!recording) return inner_.Control(setup, data, length, timeoutMs);
        RecordedTransfer transfer{setup, length, {}, {}};
        if ((setup.requestType & 0x80) == 0 && data != nullptr) transfer.out.assign(data, data + length);
        transfer.result = inner_.Control(setup, data, length, timeoutMs);
        transfers.push_back(std::move(transfer));
        return transfers.back().result;
    }
    std::string StringDescriptor(std::uint8_t index) override { return inner_.StringDescriptor(index); }

    bool recording = false;
    std::vector<RecordedTransfer> transfers;

private:
    platform::UsbDevice& inner_;
};

// Plays `transfers` to `device` `runs` times; the thread CPU it took, or -1
// when the device answered anything differently from the recorded run. (The
// seam's data pointer is not const for either direction.)
std::int64_t ReplayCpuNs(platform::UsbDevice& device, std::vector<RecordedTransfer>& transfers, std::int64_t runs) {
    std::vector<std::uint8_t> scratch(kTransferSize);
    constexpr unsigned kTimeoutMs = 5000;
    const std::int64_t start = ThreadCpuNs();
    for (std::int64_t run = 0; run < runs; ++run) {
        for (RecordedTransfer& t : transfers) {
            std::uint8_t* data = t.out.empty() ? scratch.data() : t.out.data();
            const auto result = device.Control(t.setup, data, t.length, kTimeoutMs);
            if (result.status != t.result.status || result.bytes != t.result.bytes) return -1;
        }
    }
    return ThreadCpuNs() - start;
}

dfu::DfuImage PatternImage() {
    std::vector<std::uint8_t> bytes(kImageBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 11));
    dfu::DfuImage image;
    image.elements.push_back({kFlashBase, std::move(bytes)});
    return image;
}

sim::DfuBootloaderOptions BenchOptions() {
    sim::DfuBootloaderOptions options;
    options.transferSize = kTransferSize;
    options.pollTimes = {0, 0, 0};
    return options;
}

// The layout of alternate 0 as the device announces it, through the engine's parser.
bool ReadLayout(platform::UsbDevice& usb, dfu::MemoryLayout* layout) {
    auto parsed = dfu::ParseMemoryLayout(usb.StringDescriptor(sim::DfuBootloaderDevice::kFirstLayoutString));
    if (!std::holds_alternative<dfu::MemoryLayout>(parsed)) return false;
    *layout = std::move(std::get<dfu::MemoryLayout>(parsed));
    return true;
}

// One whole programming run; the error text, empty on success.
std::string Program(dfu::DfuseProgrammer& programmer, const dfu::DfuImage& image) {
    if (auto erased = programmer.Erase(image); !erased.ok()) return erased.message;
    if (auto written = programmer.Download(image); !written.ok()) return written.message;
    return {};
}

bool FlashHolds(const sim::DfuBootloaderDevice& device, const dfu::DfuImage& image) {
    const auto& element = image.elements.front();
    std::vector<std::uint8_t> flash;
    return device.Flash(0).Read(element.address, element.data.size(), &flash) == sim::FlashResult::Ok &&
           flash == element.data;
}

// A first run outside the timing proves the path writes the image; a broken
// path must not pass for a fast one.
bool ProgramAndVerify(benchmark::State& state, dfu::DfuseProgrammer& programmer, const dfu::DfuImage& image,
                      const sim::DfuBootloaderDevice& device) {
    if (const std::string error = Program(programmer, image); !error.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!FlashHolds(device, image)) {
        state.SkipWithError("the flash does not hold the image after programming");
        return false;
    }
    return true;
}

// The timed runs; false (and the benchmark skipped) when one fails.
bool ProgramRepeatedly(benchmark::State& state, dfu::DfuseProgrammer& programmer, const dfu::DfuImage& image) {
    for (auto _ : state) {
        if (const std::string error = Program(programmer, image); !error.empty()) {
            state.SkipWithError(error.c_str());
            return false;
        }
    }
    return true;
}

void ReportRuns(benchmark::State& state, std::int64_t engineNs, std::int64_t simNs) {
    const double blocks = kBlocksPerRun * static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kImageBytes));
    state.counters["KiB_per_s"] =
        benchmark::Counter(kImageKiB * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["engine_us_per_block"] = static_cast<double>(engineNs) * 1e-3 / blocks;
    state.counters["sim_us_per_block"] = static_cast<double>(simNs) * 1e-3 / blocks;
}

// In-process, the simulator's share includes the adapter's copies of the data
// stages: they stand in for the bus.
void BM_ProgramInProcess(benchmark::State& state) {
    sim::DfuBootloaderDevice device(BenchOptions());
    dfu::test::SimUsbDevice simUsb(device);
    RecordingUsbDevice usb(simUsb);
    NoSleepTimer timer;
    dfu::DfuDevice dfuDevice(usb, 0, timer);
    dfu::MemoryLayout layout;
    if (!ReadLayout(usb, &layout)) {
        state.SkipWithError("the boot loader's layout string does not parse");
        return;
    }
    dfu::DfuseProgrammer programmer(dfuDevice, layout, kTransferSize);
    const dfu::DfuImage image = PatternImage();
    usb.recording = true;
    if (!ProgramAndVerify(state, programmer, image, device)) return;
    usb.recording = false;

    const std::int64_t thread0 = ThreadCpuNs();
    if (!ProgramRepeatedly(state, programmer, image)) return;
    const std::int64_t threadNs = ThreadCpuNs() - thread0;
    const std::int64_t simNs = ReplayCpuNs(simUsb, usb.transfers, state.iterations());
    if (simNs < 0) {
        state.SkipWithError("the boot loader answered the replayed run differently");
        return;
    }
    ReportRuns(state, threadNs - simNs, simNs);
}
BENCHMARK(BM_ProgramInProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

void ProgramThroughClient(benchmark::State& state, platform::UsbDevice& usb, const sim::DfuBootloaderDevice& device) {
    NoSleepTimer timer;
    dfu::DfuDevice dfuDevice(usb, 0, timer);
    dfu::MemoryLayout layout;
    if (!ReadLayout(usb, &layout)) {
        state.SkipWithError("the boot loader's layout string does not parse");
        return;
    }
    dfu::DfuseProgrammer programmer(dfuDevice, layout, kTransferSize);
    const dfu::DfuImage image = PatternImage();
    if (!ProgramAndVerify(state, programmer, image, device)) return;

    const std::int64_t process0 = ProcessCpuNs();
    const std::int64_t thread0 = ThreadCpuNs();
    if (!ProgramRepeatedly(state, programmer, image)) return;
    const std::int64_t threadNs = ThreadCpuNs() - thread0;
    const std::int64_t processNs = ProcessCpuNs() - process0;
    ReportRuns(state, threadNs, processNs - threadNs);
}

void BM_ProgramOverVirtualBus(benchmark::State& state) {
    const std::string socketPath = "/tmp/qvsim-bench-dfu-" + std::to_string(::getpid()) + ".sock";
    sim::VirtualUsbBus bus(socketPath);
    auto device = std::make_shared<sim::DfuBootloaderDevice>(BenchOptions());
    const int number = bus.AddDevice(device, false);
    std::string error;
    if (!bus.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto client = platform::MakeSimUsbBus(socketPath);
    if (auto usb = client->Open(bus.Plug(number))) {
        ProgramThroughClient(state, *usb, *device);
    } else {
        state.SkipWithError("cannot open the boot loader on the virtual bus");
    }
    client.reset();
    bus.Stop();
}
BENCHMARK(BM_ProgramOverVirtualBus)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
