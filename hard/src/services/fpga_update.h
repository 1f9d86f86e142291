// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Writes an FPGA configuration bitstream into the instrument.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"
#include "qv/platform/clock.h"

namespace qv::hard {

// The export's work with the settle wait given by the caller, so tests and the
// benchmark need not spend three seconds per call. The export passes the
// platform's real sleep.
Status UpdateFpga(Device& device, const std::uint8_t* data, std::uint32_t taggedLength,
                  platform::SleepFunction wait = platform::SleepMs);

}  // namespace qv::hard
