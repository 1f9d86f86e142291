// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_timer.h"

#include <chrono>
#include <thread>

namespace qv::dfu {

namespace {

class SteadyTimer final : public DfuTimer {
public:
    std::uint64_t NowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void SleepMs(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace

// One shared instance, built on the first call; the language makes that initialization
// thread-safe.
DfuTimer& SteadyDfuTimer() {
    static SteadyTimer timer;
    return timer;
}

}  // namespace qv::dfu
