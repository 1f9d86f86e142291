// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Control to screen: the time from a time/div change handed to qvscope's
// acquisition worker until a processed frame taken by the display holds it,
// against one qvsim child over TCP and over the virtual USB bus. Each
// iteration toggles time/div between two codes; the time is wall time
// (UseManualTime), polling the display's frame slot every 0.2 ms.
//
// Goal: at most 100 ms over TCP and 30 ms over USB (two frames at the link's pace).
//
// Generator command to frame: from a generator read-back posted to the worker
// until the reader has read a frame after it, with the scope read back in
// full after it (as before) and with nothing of the scope read back (as now).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "acquisition_worker.h"
#include "qv/client/generator.h"
#include "qvscope_bench_simulator.h"

namespace {

using namespace std::chrono_literals;

constexpr int kTimeIndexA = 9;
constexpr int kTimeIndexB = 10;
constexpr auto kPoll = 200us;
constexpr auto kLimit = 5s;

// The first frame taken whose settings hold `timeIndex`; null past the limit.
std::shared_ptr<const qvscope::ShownFrame> FrameWith(qvscope::AcquisitionWorker& worker, int timeIndex) {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::shared_ptr<const qvscope::ShownFrame> frame = worker.frames().Take();
        if (frame && frame->settings.timeIndex == timeIndex) return frame;
        std::this_thread::sleep_for(kPoll);
    }
    return nullptr;
}

// The shared qvsim child over TCP or its virtual USB bus; empty (and the
// benchmark skipped) when it did not start.
std::optional<qvscope::InstrumentTarget> SimTarget(benchmark::State& state, bool tcp) {
    qv::bench::Simulator& sim = qv::bench::Sim();
    ::setenv("QV_USB_SIM", sim.socket.c_str(), 1);
    if (sim.port == 0) {
        state.SkipWithError("qvsim did not start");
        return std::nullopt;
    }
    qvscope::InstrumentTarget target{std::nullopt, 0};
    if (tcp) target.tcp = qv::client::ResolveTcpTarget("127.0.0.1:" + std::to_string(sim.port));
    return target;
}

void BM_ControlToScreen(benchmark::State& state, bool tcp) {
    const std::optional<qvscope::InstrumentTarget> target = SimTarget(state, tcp);
    if (!target) return;
    qvscope::AcquisitionWorker worker(*target, {});
    worker.Change(qvscope::SettingChange{qv::client::ScopeSetting::kTimeIndex, 0, kTimeIndexA});
    if (!FrameWith(worker, kTimeIndexA)) {
        state.SkipWithError("no frame from the worker");
        return;
    }
    int wanted = kTimeIndexA;
    for (auto _ : state) {
        wanted = wanted == kTimeIndexA ? kTimeIndexB : kTimeIndexA;
        const auto start = std::chrono::steady_clock::now();
        worker.Change(qvscope::SettingChange{qv::client::ScopeSetting::kTimeIndex, 0, wanted});
        if (!FrameWith(worker, wanted)) {
            state.SkipWithError("the change did not reach a frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_GeneratorCommandToFrame(benchmark::State& state, bool tcp, qvscope::ScopeReadBack readBack) {
    const std::optional<qvscope::InstrumentTarget> target = SimTarget(state, tcp);
    if (!target) return;
    qvscope::AcquisitionWorker worker(*target, {});
    const auto firstDeadline = std::chrono::steady_clock::now() + kLimit;
    while (worker.framesRead() == 0 && std::chrono::steady_clock::now() < firstDeadline) std::this_thread::sleep_for(kPoll);
    if (worker.framesRead() == 0) {
        state.SkipWithError("no frame from the worker");
        return;
    }
    for (auto _ : state) {
        constexpr std::uint64_t kNotYet = ~std::uint64_t{0};
        std::atomic<std::uint64_t> readBefore{kNotYet};
        const auto start = std::chrono::steady_clock::now();
        worker.Post([&](const qv::client::Instrument& instrument) {
            qv::client::ReadGenerator(instrument);
            readBefore = worker.framesRead();
        }, readBack);
        const auto deadline = start + kLimit;
        while (readBefore == kNotYet || worker.framesRead() <= readBefore) {
            if (std::chrono::steady_clock::now() >= deadline) {
                state.SkipWithError("no frame after the command");
                return;
            }
            std::this_thread::sleep_for(kPoll);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK_CAPTURE(BM_GeneratorCommandToFrame, tcp_scope_read_back, true, qvscope::ScopeReadBack::kEverything)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_GeneratorCommandToFrame, tcp, true, qvscope::ScopeReadBack::kNothing)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_GeneratorCommandToFrame, usb_scope_read_back, false, qvscope::ScopeReadBack::kEverything)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_GeneratorCommandToFrame, usb, false, qvscope::ScopeReadBack::kNothing)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_CAPTURE(BM_ControlToScreen, tcp, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_ControlToScreen, usb, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
