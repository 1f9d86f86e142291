// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fpga_update.h"

#include <QVHardDll.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>

#include "errors.h"
#include "progress.h"

namespace qvctl {
namespace {

// The export waits this long after its preparation requests, then sends
// packets of this size; the time per packet is a guess for the bar only.
constexpr double kPreparationSeconds = 3.0;
constexpr double kPacketBytes = 48.0;
constexpr double kSecondsPerPacket = 0.002;
constexpr double kLastShownFraction = 0.99;

}  // namespace

std::vector<std::uint8_t> ReadBitstream(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("cannot open '" + path + "'");
    std::vector<std::uint8_t> data;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        data.insert(data.end(), chunk, chunk + file.gcount());
        if (data.size() > kMaxBitstreamBytes) break;
    }
    if (data.empty() || data.size() > kMaxBitstreamBytes) {
        throw UsageError("'" + path + "': a bitstream holds 1 to " + std::to_string(kMaxBitstreamBytes) + " bytes");
    }
    return data;
}

int UpdateFpga(const Instrument& instrument, const std::vector<std::uint8_t>& bitstream) {
    const uint16_t slot = instrument.slot();
    const uint32_t tagged = QV_FPGA_TAGGED_LENGTH(bitstream.size());
    // The export blocks for seconds: it runs on a thread of its own while this
    // one draws the bar. No other call reaches the slot meanwhile.
    auto sending = std::async(std::launch::async, [&] { return dsoUpdateFPGA(slot, bitstream.data(), tagged); });
    const double expected = kPreparationSeconds + bitstream.size() / kPacketBytes * kSecondsPerPacket;
    const auto start = std::chrono::steady_clock::now();
    {
        Progress progress("writing FPGA bitstream");
        while (sending.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            progress.Update(std::min(spent / expected, kLastShownFraction));
        }
    }
    instrument.Check(sending.get(), "dsoUpdateFPGA");
    int16_t version = 0;
    instrument.Check(dsoGetFPGAVersion(slot, &version), "dsoGetFPGAVersion");
    return version;
}

}  // namespace qvctl
