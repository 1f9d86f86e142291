// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Protocol decoding of one frame, as qvscope's decode worker and qvctl
// decode run it: the channels thresholded, a libsigrokdecode session made,
// fed and ended, its annotations turned into items. A frame as read (1200
// points a channel) of the simulator's UART text and I2C transaction, and a
// UART record of 12,000 and 73,728 points (the longest interpolation gives)
// for how the time grows with the samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame_decode_worker.h"
#include "qv/decode/frame_decoder.h"
#include "qv/sim/signal.h"

namespace {

// `points` samples of the simulated line `spec`, `interval` apart, in volts.
std::vector<double> LineVolts(const char* spec, std::size_t points, double interval) {
    qv::sim::SignalSpec signal;
    std::string error;
    qv::sim::ParseSignalSpec(spec, &signal, &error);
    const std::vector<std::uint8_t> levels = qv::sim::SerialLevels(signal);
    const double slotRate = qv::sim::SerialSlotRate(signal);
    std::vector<double> volts(points);
    for (std::size_t i = 0; i < points; ++i) {
        const auto slot = static_cast<std::size_t>(static_cast<double>(i) * interval * slotRate) % levels.size();
        volts[i] = levels[slot] ? signal.offsetV + signal.vpp : signal.offsetV;
    }
    return volts;
}

void DecodeUart(benchmark::State& state) {
    const auto points = static_cast<std::size_t>(state.range(0));
    // 12 divisions of 1 ms whatever the points: more points, a finer record.
    const double interval = 12e-3 / static_cast<double>(points);
    const std::vector<double> line = LineVolts("uart,baud=9600,text=HELLO", points, interval);
    const std::span<const double> channels[] = {line, {}};
    qv::decode::FrameDecoder decoder(qv::decode::DecodeConfig{});
    std::size_t items = 0;
    for (auto _ : state) {
        const qv::decode::DecodeResult result = decoder.Decode(channels, interval);
        items = result.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(DecodeUart)->Arg(1200)->Arg(12000)->Arg(73728)->Unit(benchmark::kMillisecond);

void DecodeI2c(benchmark::State& state) {
    constexpr std::size_t kPoints = 1200;
    constexpr double kInterval = 1e-6;  // 100 us/div at 100 kHz: ten points a bit
    const std::vector<double> scl = LineVolts("i2c-scl,data=48:65:6c", kPoints, kInterval);
    const std::vector<double> sda = LineVolts("i2c-sda,data=48:65:6c", kPoints, kInterval);
    const std::span<const double> channels[] = {scl, sda};
    qv::decode::DecodeConfig config;
    config.protocol = qv::decode::Protocol::kI2c;
    config.clockChannel = 0;
    config.dataChannel = 1;
    qv::decode::FrameDecoder decoder(config);
    std::size_t items = 0;
    for (auto _ : state) {
        items = decoder.Decode(channels, kInterval).items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(DecodeI2c)->Unit(benchmark::kMillisecond);

// What the window's decode worker does with a shown frame: the trace's
// floats to doubles, then the decoding.
void DecodeShownUartFrame(benchmark::State& state) {
    qvscope::ShownFrame frame;
    qvscope::ShownTrace trace;
    trace.channel = 1;
    trace.interval = 10e-6;
    trace.firstTime = -6e-3;
    for (double v : LineVolts("uart,baud=9600,text=HELLO", 1200, trace.interval)) trace.volts.push_back(static_cast<float>(v));
    frame.traces.push_back(trace);
    qv::decode::DecodeConfig config;
    for (auto _ : state) benchmark::DoNotOptimize(qvscope::DecodeShownFrame(frame, config).result.items.size());
}
BENCHMARK(DecodeShownUartFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
