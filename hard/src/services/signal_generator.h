// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The signal generator: settings with device caches, presence, option and the
// arbitrary waveform. A set gives the cached value it replaced, a query the
// value read; a failure leaves the cache alone.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

Outcome<std::int16_t> DdsWaveType(Device& device, std::int16_t value, std::uint16_t set);
Outcome<std::uint32_t> DdsFrequency(Device& device, std::uint32_t value, std::uint16_t set);
Outcome<std::int16_t> DdsAmplitude(Device& device, std::int16_t value, std::uint16_t set);
Outcome<std::int16_t> DdsOffset(Device& device, std::int16_t value, std::uint16_t set);
Outcome<std::int16_t> DdsSquareDuty(Device& device, std::int16_t value, std::uint16_t set);
Outcome<std::int16_t> DdsRampDuty(Device& device, std::int16_t value, std::uint16_t set);
// The three duties packed as the export returns them.
Outcome<std::int32_t> DdsTrapDuty(Device& device, std::int16_t a, std::int16_t b, std::int16_t c,
                                  std::uint16_t set);
Outcome<std::int16_t> DdsOnOff(Device& device, std::int16_t value, std::uint16_t set);
Outcome<std::int16_t> DdsExist(Device& device);
Status DdsSetOptions(Device& device, std::uint32_t option);
Status DdsDownload(Device& device, std::uint16_t number, const float* samples);

}  // namespace qv::hard
