// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator's own cost: CPU per frame in the model, and one
// request/reply exchange through the virtual USB bus the way the library
// makes it (open, write, close, open, read, close).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "qv/platform/usb_sim_bus.h"
#include "qv/sim/instrument.h"
#include "qv/sim/usb_bus_server.h"

namespace {

using namespace qv::sim;

std::vector<std::uint8_t> FrameRequest(std::uint8_t start, std::uint16_t a, std::uint16_t b) {
    return {start, 10, 0, 1, 22, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b >> 8), 0x14};
}

// A two-channel frame over USB: 38 chunk requests, the first acquires.
void BM_ModelFrameUsbTwoChannels(benchmark::State& state) {
    Instrument model;
    auto r = FrameRequest(1, 1200, 1200);
    for (auto _ : state) {
        for (std::uint8_t chunk = 1; chunk <= 38; ++chunk) {
            r[0] = chunk;
            auto o = model.Handle(r.data(), r.size(), Transport::Usb);
            benchmark::DoNotOptimize(o);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelFrameUsbTwoChannels);

void BM_ModelFrameTcpTwoChannels(benchmark::State& state) {
    Instrument model;
    const auto r = FrameRequest(0x55, 4272, 2400);
    for (auto _ : state) {
        auto o = model.Handle(r.data(), r.size(), Transport::Tcp);
        benchmark::DoNotOptimize(o);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelFrameTcpTwoChannels);

void BM_ModelNoisyFrame(benchmark::State& state) {
    InstrumentState s = DefaultInstrumentState();
    s.signals[0].noiseRmsV = 0.05;
    s.signals[1].noiseRmsV = 0.05;
    Instrument model(s);
    const auto r = FrameRequest(0x55, 4272, 2400);
    for (auto _ : state) {
        auto o = model.Handle(r.data(), r.size(), Transport::Tcp);
        benchmark::DoNotOptimize(o);
    }
}
BENCHMARK(BM_ModelNoisyFrame);

// One query the way the library's USB transport moves it: every transfer
// opens and closes the device.
void BM_BusQueryExchange(benchmark::State& state) {
    const std::string path = "/tmp/qvsim-bench-" + std::to_string(::getpid()) + ".sock";
    VirtualUsbBus bus(path);
    bus.AddDevice(std::make_shared<InstrumentUsbDevice>(std::make_shared<InstrumentHost>()));
    std::string error;
    if (!bus.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto client = qv::platform::MakeSimUsbBus(path);
    const std::string devicePath = bus.PathOf(0);
    const std::uint8_t request[10] = {0, 10, 3, 1, 12};
    std::uint8_t reply[64];
    for (auto _ : state) {
        {
            auto d = client->Open(devicePath);
            benchmark::DoNotOptimize(d->BulkWrite(request, sizeof request, 1000));
        }
        {
            auto d = client->Open(devicePath);
            benchmark::DoNotOptimize(d->BulkRead(reply, sizeof reply, 1000));
        }
    }
    state.SetItemsProcessed(state.iterations());
    client.reset();
    bus.Stop();
}
BENCHMARK(BM_BusQueryExchange)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
