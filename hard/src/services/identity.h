// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Identity, versions and modes of an instrument (system group).
//
// Each call gives the value its export returns on success, or the status that
// says why it failed (the export then returns its failure value).
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"
#include "qv/platform/clock.h"

namespace qv::hard {

Outcome<std::int16_t> WorkType(Device& device, std::int16_t type, std::uint16_t set);
Outcome<std::int16_t> GetStmId(Device& device, char* text);
Status DeviceName(Device& device, char* text, std::uint32_t mode);
Outcome<std::int16_t> SetButtonTest(Device& device, std::uint32_t mode, std::uint8_t* keys);
Outcome<std::int16_t> IsAutomotive(Device& device);
Status DeviceSerial(Device& device, char* text, std::uint32_t mode);
Outcome<std::int32_t> GetArmVersion(Device& device, char* text);
// Waits kFactorySettleMs through `wait` before reading the settings back.
Status FactorySetup(Device& device, platform::SleepFunction wait = platform::SleepMs);
Status GetFpgaVersion(Device& device, std::int16_t* version);
Outcome<std::int16_t> WriteBanner(Device& device, std::int16_t line, const char* text);
Status ClearBuffer(Device& device);

inline constexpr std::uint32_t kFactorySettleMs = 3000;
inline constexpr std::uint16_t kClearBufferTimeoutMs = 200;
// What dsoIsAutomotive and ddsSDKExist return when the question gets no answer.
inline constexpr std::int16_t kCapabilityFailure = -12;

}  // namespace qv::hard
