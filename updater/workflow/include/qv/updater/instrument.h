// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The five QVHardDll exports the workflow calls, behind a seam so that tests
// can play the instrument. Results are the exports' own (judged by their low
// 16 bits).
#pragma once

#include <cstdint>

namespace qv::updater {

class Instrument {
public:
    virtual ~Instrument() = default;
    virtual std::int16_t DeviceConnect(std::uint16_t slot) = 0;
    virtual std::int16_t IsAutomotive(std::uint16_t slot) = 0;
    // `text` holds 128 zeroed bytes.
    virtual std::int32_t GetArmVersion(std::uint16_t slot, char* text) = 0;
    virtual std::int16_t GetFpgaVersion(std::uint16_t slot, std::int16_t* version) = 0;
    // `taggedLength`: the length in bits 0..19, the FPGA update guard in 20..31.
    virtual std::int16_t UpdateFpga(std::uint16_t slot, const std::uint8_t* data, std::uint32_t taggedLength) = 0;
};

}  // namespace qv::updater
