// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument as the program reaches it: the five exports of
// libQVHardDll.so that the workflow calls, unchanged.
#pragma once

#include "qv/updater/instrument.h"

namespace qv::updater {

class HardDllInstrument final : public Instrument {
public:
    std::int16_t DeviceConnect(std::uint16_t slot) override;
    std::int16_t IsAutomotive(std::uint16_t slot) override;
    std::int32_t GetArmVersion(std::uint16_t slot, char* text) override;
    std::int16_t GetFpgaVersion(std::uint16_t slot, std::int16_t* version) override;
    std::int16_t UpdateFpga(std::uint16_t slot, const std::uint8_t* data, std::uint32_t taggedLength) override;
};

}  // namespace qv::updater
