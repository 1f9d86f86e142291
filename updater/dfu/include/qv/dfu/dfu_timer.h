// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The clock and the sleep the DFU engine waits with, injectable so that tests
// run the device's poll times on virtual time.
#pragma once

#include <cstdint>

namespace qv::dfu {

class DfuTimer {
public:
    virtual ~DfuTimer() = default;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual std::uint64_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// The steady clock and a real sleep.
DfuTimer& SteadyDfuTimer();

}  // namespace qv::dfu
