// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Request/reply exchanges through the device access core: over TCP loopback
// (bounded by the 16 ms send pacing, at most 62.5 per second) and over the
// in-process fake USB bus (every transfer opens and closes the device, so one
// exchange costs two opens).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/routing.h"
#include "loopback_peer.h"
#include "usb_instrument_setup.h"

namespace {

using qv::hard::DeviceAt;
using qv::hard::ReadReply;
using qv::hard::SendRequest;

constexpr std::uint16_t kDev = 0;

std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& request) {
    std::vector<std::uint8_t> reply(64, 0);
    reply[3] = request.size() > 4 ? request[4] : 0;
    return reply;
}

void TcpLoopbackExchange(benchmark::State& state) {
    qv::hard::test::SlotReset reset;
    qv::hard::test::LoopbackPeer peer;
    peer.SetResponder(Answer);
    if (!qv::hard::test::ConnectSlotToPeer(kDev, peer)) {
        state.SkipWithError("cannot connect to the loopback peer");
        return;
    }
    std::int64_t failures = 0;
    for (auto _ : state) {
        std::uint8_t request[64] = {0, 10, 3, 1, 12};
        std::uint8_t reply[64] = {};
        if (!SendRequest(DeviceAt(kDev), request, 10).ok() ||
            ReadReply(DeviceAt(kDev), reply, 64).Needs(10) != qv::platform::Status::Ok) {
            ++failures;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(TcpLoopbackExchange)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void FakeUsbExchange(benchmark::State& state) {
    qv::hard::test::UsbInstrumentSetup usb(kDev);
    usb.instrument().SetResponder([](qv::platform::FakeInstrument& self, const std::vector<std::uint8_t>& chunk) {
        self.QueueReply(Answer(chunk));
    });
    std::int64_t failures = 0;
    for (auto _ : state) {
        std::uint8_t request[64] = {0, 10, 3, 1, 12};
        std::uint8_t reply[64] = {};
        if (!SendRequest(DeviceAt(kDev), request, 10).ok() ||
            ReadReply(DeviceAt(kDev), reply, 64).Needs(10) != qv::platform::Status::Ok) {
            ++failures;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(FakeUsbExchange)->Unit(benchmark::kMicrosecond);

// One 54-byte packet, the shape of the FPGA configuration stream: a whole
// transfer (open, one chunk, close) per packet.
void FakeUsbPacketWrite(benchmark::State& state) {
    qv::hard::test::UsbInstrumentSetup usb(kDev);
    std::uint8_t packet[64] = {0, 54, 3, 0, 4};
    std::int64_t sent = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SendRequest(DeviceAt(kDev), packet, 54));
        if (++sent % 4096 == 0) {
            usb.instrument().ClearRecord();  // keep the fake's record small; amortised
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FakeUsbPacketWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
