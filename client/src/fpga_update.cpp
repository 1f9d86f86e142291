// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/fpga_update.h"

#include <QVHardDll.h>

#include <algorithm>
#include <chrono>
#include <future>

namespace qv::client {
namespace {

// The export waits this long after its preparation requests, then sends
// packets of this size; the time per packet is a guess for the estimate only.
constexpr double kPreparationSeconds = 3.0;
constexpr double kPacketBytes = 48.0;
constexpr double kSecondsPerPacket = 0.002;
constexpr double kLastShownFraction = 0.99;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

}  // namespace

int UpdateFpga(const Instrument& instrument, const std::vector<std::uint8_t>& bitstream,
               const std::function<void(double)>& progress) {
    const uint16_t slot = instrument.slot();
    const uint32_t tagged = QV_FPGA_TAGGED_LENGTH(bitstream.size());
    // No other call reaches the slot while the export runs.
    auto sending = std::async(std::launch::async, [&] { return dsoUpdateFPGA(slot, bitstream.data(), tagged); });
    const double expected = kPreparationSeconds + bitstream.size() / kPacketBytes * kSecondsPerPacket;
    const auto start = std::chrono::steady_clock::now();
    while (sending.wait_for(kProgressInterval) != std::future_status::ready) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (progress) progress(std::min(spent / expected, kLastShownFraction));
    }
    instrument.Check(sending.get(), "dsoUpdateFPGA");
    int16_t version = 0;
    instrument.Check(dsoGetFPGAVersion(slot, &version), "dsoGetFPGAVersion");
    return version;
}

}  // namespace qv::client
