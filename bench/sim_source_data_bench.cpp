// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Frames per second of dsoQVGetSourceData against the simulator, over the
// virtual USB bus (38 chunk exchanges per two-channel frame, every transfer
// opening the device) and over TCP (one exchange, bounded by the 16 ms send
// pacing), with the simulator's own CPU time per frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "QVHardDll.h"
#include "qv/platform/usb_bus.h"
#include "qv/platform/usb_sim_bus.h"
#include "qv/sim/tcp_server.h"
#include "qv/sim/usb_bus_server.h"

namespace {

using namespace qv::sim;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frames read in a loop; the simulator's CPU is the process's minus the
// reading thread's (the simulator serves on its own threads).
void ReadFrames(benchmark::State& state, std::uint16_t slot) {
    // Library cache and instrument on the same settings: two channels, 1 us/div.
    bool synced = true;
    for (std::uint16_t ch = 0; ch < 2; ++ch) {
        synced = synced && dsoQVSetCHOnOff(slot, 1, ch, 1) == 1 && dsoQVSetCHPos(slot, 128, ch, 1) == 128;
    }
    synced = synced && dsoQVSetTimeDiv(slot, 7, 1) == 7 && dsoQVSetTriggerHPos(slot, 50, 1) == 50;
    if (!synced) {
        state.SkipWithError("cannot set the scope up");
        return;
    }
    std::vector<int16_t> a(1200), b(1200);
    const double process0 = ProcessCpuSeconds();
    const double thread0 = ThreadCpuSeconds();
    std::int64_t failed = 0;
    for (auto _ : state) {
        if (dsoQVGetSourceData(slot, a.data(), b.data(), 1200) != 1) ++failed;
    }
    const double simCpu = (ProcessCpuSeconds() - process0) - (ThreadCpuSeconds() - thread0);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sim_cpu_us_per_frame"] = simCpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["failed"] = static_cast<double>(failed);
}

void BM_SourceDataVirtualUsb(benchmark::State& state) {
    const std::string path = "/tmp/qvsim-bench-frames-" + std::to_string(::getpid()) + ".sock";
    VirtualUsbBus bus(path);
    bus.AddDevice(std::make_shared<InstrumentUsbDevice>(std::make_shared<InstrumentHost>()));
    std::string error;
    if (!bus.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto client = qv::platform::MakeSimUsbBus(path);
    qv::platform::OverrideUsbBus(client.get());
    if (dsoQVDeviceConnect(0) == 1) {
        ReadFrames(state, 0);
    } else {
        state.SkipWithError("no instrument on the virtual bus");
    }
    qv::platform::OverrideUsbBus(nullptr);
    client.reset();
    bus.Stop();
}
BENCHMARK(BM_SourceDataVirtualUsb)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SourceDataTcp(benchmark::State& state) {
    // One server for the whole run: the slot's connection outlives a benchmark
    // pass (the library reconnects only after a long silence).
    static TcpServer* server = [] {
        auto* s = new TcpServer(std::make_shared<InstrumentHost>(), "127.0.0.1", 0);
        std::string error;
        if (!s->Start(&error)) return static_cast<TcpServer*>(nullptr);
        return s;
    }();
    if (server == nullptr) {
        state.SkipWithError("cannot start the TCP server");
        return;
    }
    const std::uint16_t slot = 1;
    dsoQVConnectType(slot, 1, 1);
    dsoQVSetNetinfo(slot, 0x7F000001u, server->port());
    if (dsoQVDeviceConnect(slot) == 1) {
        ReadFrames(state, slot);
    } else {
        state.SkipWithError("cannot connect");
    }
}
BENCHMARK(BM_SourceDataTcp)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
