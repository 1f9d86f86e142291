// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Operations per two-channel frame over the real libusb backend against the
// emulated usbfs: bus walks (libusb_get_device_list), device node opens and
// ioctls, counted by the test bed while the scope library reads frames.
// The time per frame here is the emulation's, not a bus's; the counts are
// what a real kernel would see. Run under umockdev-wrapper:
//
//   umockdev-wrapper build/release/bench/usbfs_frame_operations_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QVHardDll.h"
#include "qv/sim/instrument_host.h"
#include "qv/usbfs_testbed/libusb_enumeration_counter.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace {

using qv::usbfs::UsbfsTestbed;

constexpr std::uint16_t kSlot = 0;

void TwoChannelSettings() {
    for (std::uint16_t ch = 0; ch < 2; ++ch) {
        dsoQVSetCHOnOff(kSlot, 1, ch, 1);
        dsoQVSetCHVolt(kSlot, 5, ch, 1);
    }
    dsoQVSetTimeDiv(kSlot, 7, 1);
}

void BM_TwoChannelFrameOverUsbfs(benchmark::State& state) {
    if (!UsbfsTestbed::Available()) {
        state.SkipWithError("run under umockdev-wrapper");
        return;
    }
    UsbfsTestbed testbed;
    testbed.AddInstrument(std::make_shared<qv::sim::InstrumentHost>());
    if (dsoQVDeviceConnect(kSlot) != 1) {
        state.SkipWithError("the instrument is not found");
        return;
    }
    TwoChannelSettings();
    std::vector<int16_t> ch1(1200), ch2(1200);
    testbed.ResetCounts();
    qv::usbfs::ResetDeviceListCalls();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (dsoQVGetSourceData(kSlot, ch1.data(), ch2.data(), 1200) != 1) {
            state.SkipWithError("a frame read failed");
            return;
        }
        ++frames;
    }
    const auto counts = testbed.Counts();
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["walks/frame"] = qv::usbfs::DeviceListCalls() * perFrame;
    state.counters["opens/frame"] = counts.opens * perFrame;
    state.counters["ioctls/frame"] = counts.ioctls * perFrame;
    state.counters["urbs/frame"] = counts.urbs * perFrame;
}
BENCHMARK(BM_TwoChannelFrameOverUsbfs)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
