// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// dsoQVGetSourceData at 5 ns/div (R = 80 per channel: the window case with the
// trigger search), frames served at once by the fake USB bus, and the same
// work split into its stages: the frame read (19 or 38 chunk exchanges and the
// unpacking), the sin(x)/x interpolation, the trigger search and the
// measurements. CPU time per frame; items_per_second is frames per second.
//
// Before timing, each setup checks that the library's output is identical, bit
// for bit, to the straightforward computation (one point at a time from a
// row-major table); the StraightforwardReconstruction benchmark times that.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "../hard/tests/scope/reference_reconstruction.h"
#include "QVHardDll.h"
#include "core/device_table.h"
#include "scope/frame_format.h"
#include "scope/frame_read.h"
#include "scope/measurements.h"
#include "scope/reconstruction.h"
#include "usb_instrument_setup.h"

namespace {

using namespace qv::hard;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kDev = 0;
constexpr std::uint32_t kLength = 1200;

Bytes Signal(std::size_t bytes) {
    Bytes frame(bytes);
    unsigned x = 17;
    for (std::size_t i = 0; i < bytes; ++i) {
        x = x * 1103515245u + 12345u;
        const double v = 128 + 90 * std::sin(6.283185307179586 * static_cast<double>(i) / 37.3) +
                         static_cast<double>((x >> 16) % 7) - 3;
        frame[i] = static_cast<std::uint8_t>(v);
    }
    return frame;
}

// One instrument at slot 0 answering every frame chunk request at once.
class FastInstrument {
public:
    explicit FastInstrument(int channels) : frame_(std::make_shared<Bytes>(Signal(channels * 1200u))) {
        auto frame = frame_;
        usb_.instrument().SetResponder([frame](qv::platform::FakeInstrument& self, const Bytes& request) {
            const std::size_t offset = static_cast<std::size_t>(request[0] - 1) * 64;
            const std::size_t end = std::min(offset + 64, frame->size());
            self.QueueReply(Bytes(frame->begin() + static_cast<long>(offset), frame->begin() + static_cast<long>(end)));
        });
        ScopeSettings& s = DeviceAt(kDev).scope;
        s.chOnOff[0] = 1;
        s.chOnOff[1] = channels == 2 ? 1 : 0;
        s.timeDiv = 0;
        s.triggerHPos = 0.5f;
        s.triggerVPos = 127;
    }
    int channels() const { return DeviceAt(kDev).scope.chOnOff[1] != 0 ? 2 : 1; }

    // The frame as read, before any reconstruction.
    std::vector<std::int16_t> Unpacked(int channel) const {
        std::vector<std::int16_t> a(1200), b(1200);
        const ScopeSettings& s = DeviceAt(kDev).scope;
        UnpackFrame(frame_->data(), s.chOnOff[0] != 0, s.chOnOff[1] != 0, s.timeDiv, a.data(), b.data());
        return channel == 0 ? a : b;
    }

    // True when dsoQVGetSourceData gives exactly the straightforward result.
    bool MatchesStraightforward() const {
        std::vector<std::int16_t> out[2] = {std::vector<std::int16_t>(kLength), std::vector<std::int16_t>(kLength)};
        if (dsoQVGetSourceData(kDev, out[0].data(), out[1].data(), kLength) != 1) return false;
        std::vector<std::int16_t> expected[2] = {Unpacked(0), Unpacked(1)};
        qv::hard::test::ReferenceReconstruction::Run(&expected[0], channels() == 2 ? &expected[1] : nullptr,
                                                     80.0 * channels(), 0.5, false, 127, kLength);
        for (int c = 0; c < channels(); ++c) {
            if (!std::equal(out[c].begin(), out[c].begin() + kLength, expected[c].begin())) return false;
        }
        return true;
    }

private:
    qv::hard::test::UsbInstrumentSetup usb_{kDev};
    std::shared_ptr<Bytes> frame_;
};

void SourceData(benchmark::State& state) {
    FastInstrument instrument(static_cast<int>(state.range(0)));
    if (!instrument.MatchesStraightforward()) {
        state.SkipWithError("output differs from the straightforward computation");
        return;
    }
    std::vector<std::int16_t> a(kLength), b(kLength);
    std::int64_t failures = 0;
    for (auto _ : state) {
        failures += dsoQVGetSourceData(kDev, a.data(), b.data(), kLength) != 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(SourceData)->ArgName("channels")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// --- the stages, one channel at R = 80 ---

void StageFrameRead(benchmark::State& state) {
    FastInstrument instrument(static_cast<int>(state.range(0)));
    std::vector<std::int16_t> a(1200), b(1200);
    for (auto _ : state) benchmark::DoNotOptimize(ReadScopeFrame(DeviceAt(kDev), a.data(), b.data()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageFrameRead)->ArgName("channels")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void StageInterpolation(benchmark::State& state) {
    FastInstrument instrument(1);
    const std::vector<std::int16_t> src = instrument.Unpacked(0);
    std::vector<std::int16_t> work(kInterpWorkPoints);
    SincTableCache table;
    for (auto _ : state) {
        SincInterpolate(src.data(), work.data(), 0.5, 80, kLength, table);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageInterpolation)->Unit(benchmark::kMicrosecond);

void StageTriggerSearch(benchmark::State& state) {
    FastInstrument instrument(1);
    const std::vector<std::int16_t> src = instrument.Unpacked(0);
    std::vector<std::int16_t> work(kInterpWorkPoints);
    SincTableCache table;
    SincInterpolate(src.data(), work.data(), 0.5, 80, kLength, table);
    for (auto _ : state) benchmark::DoNotOptimize(FindTriggerPoint(work.data(), 0.5, false, 127, kLength, 80));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageTriggerSearch)->Unit(benchmark::kMicrosecond);

// The worst case: nothing near the level, so the whole span (601 .. 73046) is scanned.
void StageTriggerSearchWholeSpan(benchmark::State& state) {
    std::vector<std::int16_t> work(kInterpWorkPoints);
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = static_cast<std::int16_t>(20 + i % 80);
    for (auto _ : state) benchmark::DoNotOptimize(FindTriggerPoint(work.data(), 0.5, false, 0, kLength, 80));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageTriggerSearchWholeSpan)->Unit(benchmark::kMicrosecond);

void StageMeasurements(benchmark::State& state) {
    FastInstrument instrument(1);
    std::vector<std::int16_t> window(kLength);
    dsoQVGetSourceData(kDev, window.data(), nullptr, kLength);
    double row[kMeasureItemCount];
    std::vector<std::uint8_t> records(kMeasureRecordsCapacity);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeMeasurements(window.data(), kLength, 0, 0, 5, 0, 0xFFFF, row, records.data(),
                                                     records.size()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StageMeasurements)->Unit(benchmark::kMicrosecond);

// The reconstruction done the plain way, for comparison (no frame read).
void StraightforwardReconstruction(benchmark::State& state) {
    FastInstrument instrument(1);
    const std::vector<std::int16_t> src = instrument.Unpacked(0);
    for (auto _ : state) {
        std::vector<std::int16_t> copy = src;
        qv::hard::test::ReferenceReconstruction::Run(&copy, nullptr, 80, 0.5, false, 127, kLength);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StraightforwardReconstruction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
