// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "hard_dll_instrument.h"

#include "QVHardDll.h"

namespace qv::updater {

// Passes the workflow's instrument calls to the C functions of the library, arguments and return
// codes untouched, so callers interpret the library's own status values and must supply the
// buffers behind the pointers.
std::int16_t HardDllInstrument::DeviceConnect(std::uint16_t slot) { return dsoQVDeviceConnect(slot); }

std::int16_t HardDllInstrument::IsAutomotive(std::uint16_t slot) { return dsoIsAutomotive(slot); }

std::int32_t HardDllInstrument::GetArmVersion(std::uint16_t slot, char* text) { return dsoGetArmVersion(slot, text); }

std::int16_t HardDllInstrument::GetFpgaVersion(std::uint16_t slot, std::int16_t* version) {
    return dsoGetFPGAVersion(slot, version);
}

// The length goes through as given, without being checked against the data.
std::int16_t HardDllInstrument::UpdateFpga(std::uint16_t slot, const std::uint8_t* data, std::uint32_t taggedLength) {
    return dsoUpdateFPGA(slot, data, taggedLength);
}

}  // namespace qv::updater
