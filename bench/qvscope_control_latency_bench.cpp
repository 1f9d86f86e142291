// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Control to screen: the time from a time/div change handed to qvscope's
// acquisition worker until a processed frame taken by the display holds it,
// against one qvsim child over TCP and over the virtual USB bus. Each
// iteration toggles time/div between two codes; the time is wall time
// (UseManualTime), polling the display's frame slot every 0.2 ms.
//
// Goal: at most 100 ms over TCP and 30 ms over USB (two frames at the link's pace).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "acquisition_worker.h"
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

void BM_ControlToScreen(benchmark::State& state, bool tcp) {
    qv::bench::Simulator& sim = qv::bench::Sim();
    ::setenv("QV_USB_SIM", sim.socket.c_str(), 1);
    if (sim.port == 0) {
        state.SkipWithError("qvsim did not start");
        return;
    }
    qvscope::InstrumentTarget target{std::nullopt, 0};
    if (tcp) target.tcp = qv::client::ResolveTcpTarget("127.0.0.1:" + std::to_string(sim.port));
    qvscope::AcquisitionWorker worker(target, {});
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

BENCHMARK_CAPTURE(BM_ControlToScreen, tcp, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_ControlToScreen, usb, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
