// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The sin(x)/x fill of a full window (L = 1200, x = 125, table prebuilt): the plain scalar
// loop against the kernels the libraries use, checked bit-identical before timing. And
// what dsoSFInsert's per-call buffers cost at time base 0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "../common/tests/sinc_reference.h"
#include "QVSoftDll.h"
#include "qv/common/sinc.h"

namespace {

constexpr std::uint32_t kLength = 1200;
constexpr double kFactor = 125.0;
constexpr double kFraction = 0.5;

struct Setup {
    std::vector<std::uint16_t> src = std::vector<std::uint16_t>(kLength);
    std::vector<double> table;
    std::size_t rows = qv::common::sinc_row_count(kFactor);
    qv::common::SincTaps taps;

    Setup() {
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> d(0, 255);
        for (auto& s : src) s = static_cast<std::uint16_t>(d(rng));
        table.resize(rows * 21);
        qv::common::fill_sinc_table(kFactor, table.data());
        taps.assign(table.data(), rows);
    }
};

const Setup& setup() {
    static const Setup s;
    return s;
}

std::vector<std::uint16_t> reference_output() {
    const Setup& s = setup();
    std::vector<std::uint16_t> out(qv::common::kSincWindow, 0);
    qv::common::reference::sinc_fill(s.src.data(), kLength, out.data(), kFactor, kFraction, s.table.data(), s.rows);
    return out;
}

void BM_SincFillPlainLoop(benchmark::State& state) {
    const Setup& s = setup();
    std::vector<std::uint16_t> out(qv::common::kSincWindow, 0);
    for (auto _ : state) {
        qv::common::reference::sinc_fill(s.src.data(), kLength, out.data(), kFactor, kFraction, s.table.data(), s.rows);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qv::common::kSincWindow);
}

void run_kernel(benchmark::State& state, bool vector) {
    const Setup& s = setup();
    std::vector<std::uint16_t> out(qv::common::kSincWindow, 0);
    qv::common::sinc_interpolate(s.src.data(), kLength, out.data(), out.size(), kFactor, kFraction, s.taps, vector);
    if (out != reference_output()) {
        state.SkipWithError("results differ from the plain loop");
        return;
    }
    for (auto _ : state) {
        qv::common::sinc_interpolate(s.src.data(), kLength, out.data(), out.size(), kFactor, kFraction, s.taps, vector);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qv::common::kSincWindow);
}

void BM_SincFillPortable(benchmark::State& state) { run_kernel(state, false); }
void BM_SincFillDispatched(benchmark::State& state) {
    state.SetLabel(__builtin_cpu_supports("avx2") ? "avx2" : "portable");
    run_kernel(state, true);
}

// The export as a caller uses it: the table is the caller's, the tap-major copy is made per call.
void BM_InsertDataSinExport(benchmark::State& state) {
    const Setup& s = setup();
    CaptureControl ctl{};
    ctl.channelMask = 1;
    ctl.recordLength = kLength;
    ctl.triggerPosPercent = 50;
    std::vector<std::uint16_t> out(qv::common::kSincWindow, 0);
    dsoSFInsertDataSin(s.src.data(), out.data(), &ctl, kFactor, s.table.data());
    if (out != reference_output()) {
        state.SkipWithError("results differ from the plain loop");
        return;
    }
    for (auto _ : state) {
        dsoSFInsertDataSin(s.src.data(), out.data(), &ctl, kFactor, s.table.data());
        benchmark::DoNotOptimize(out.data());
    }
}

// dsoSFInsert at time base 0 for a non-trigger channel: work buffer, table, fill, cut.
void BM_InsertTimeBase0(benchmark::State& state) {
    const Setup& s = setup();
    CaptureControl ctl{};
    ctl.channelMask = 1;
    ctl.recordLength = kLength;
    ctl.triggerPosPercent = 50;
    ctl.triggerLevel = 127;
    std::int32_t positions[4] = {36000, 36000, 36000, 36000};
    std::vector<std::uint16_t> dst(kLength);
    for (auto _ : state) {
        dsoSFInsert(s.src.data(), dst.data(), &ctl, 2, 1, positions);
        benchmark::DoNotOptimize(dst.data());
    }
}

// The same call's buffers alone: the zeroed work buffer of max(L + 39760, 73728) samples,
// storage for 105000 doubles and the tap-major copy, taken and released.
void BM_InsertPerCallAllocation(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint16_t> work(73728, 0);
        std::unique_ptr<double[]> table(new double[105000]);
        std::vector<double> taps(124 * 21, 0.0);
        benchmark::DoNotOptimize(work.data());
        benchmark::DoNotOptimize(table.get());
        benchmark::DoNotOptimize(taps.data());
    }
}

// The per-call table for x = 125 (124 rows of 21 sines).
void BM_InsertPerCallTable(benchmark::State& state) {
    std::vector<double> table(105000);
    for (auto _ : state) {
        dsoSFCalSinSheet(kFactor, table.data());
        benchmark::DoNotOptimize(table.data());
    }
}

BENCHMARK(BM_SincFillPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SincFillPortable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SincFillDispatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertDataSinExport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertTimeBase0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPerCallAllocation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPerCallTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
