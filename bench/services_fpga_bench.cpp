// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// FPGA update throughput through the in-process fake USB bus, with the 3 s
// settle wait left out. Every packet is a whole USB transfer (open, one
// 54-byte chunk, close); the library's share of that should stay far below a
// USB frame (1 ms) so that the instrument sets the pace.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "QVHardDll.h"
#include "services/fpga_codec.h"
#include "core/device_table.h"
#include "services/fpga_update.h"
#include "usb_instrument_setup.h"

namespace {

void NoWait(std::uint32_t) {}

std::vector<std::uint8_t> Bitstream(std::size_t length) {
    std::vector<std::uint8_t> data(length);
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return data;
}

// The whole update: two preparation requests and every data packet.
void BM_FpgaUpdateFakeUsb(benchmark::State& state) {
    const auto length = static_cast<std::uint32_t>(state.range(0));
    const auto data = Bitstream(length);
    qv::hard::test::UsbInstrumentSetup usb(0);
    const std::uint32_t packets = qv::hard::fpga::PacketCount(length);
    for (auto _ : state) {
        const auto result = qv::hard::UpdateFpga(qv::hard::DeviceAt(0), data.data(), QV_FPGA_TAGGED_LENGTH(length), NoWait);
        benchmark::DoNotOptimize(result);
        if (result != qv::platform::Status::Ok) state.SkipWithError("update failed");
        state.PauseTiming();
        if (usb.instrument().WrittenChunks().size() != packets + 2) state.SkipWithError("packets missing");
        usb.instrument().ClearRecord();  // the fake keeps every chunk
        state.ResumeTiming();
    }
    const double total = static_cast<double>(state.iterations()) * packets;
    state.counters["packets/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["us/packet"] =
        benchmark::Counter(total / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FpgaUpdateFakeUsb)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FpgaUpdateFakeUsb)->Arg(300 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// Packet building alone: the library's pure share of each packet.
void BM_FpgaPacketEncode(benchmark::State& state) {
    const std::uint32_t length = 300 * 1024;
    const auto data = Bitstream(length);
    const std::uint32_t count = qv::hard::fpga::PacketCount(length);
    std::uint32_t i = 0;
    for (auto _ : state) {
        auto packet = qv::hard::fpga::EncodePacket(data.data(), length, i);
        benchmark::DoNotOptimize(packet);
        if (++i == count) i = 0;
    }
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FpgaPacketEncode);

}  // namespace

BENCHMARK_MAIN();
