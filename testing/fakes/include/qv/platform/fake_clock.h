// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A manual clock for tests: while a FakeClock lives, qv::platform::TickCount()
// returns its time and qv::platform::SleepMs() advances it at once (recording
// each sleep) instead of blocking. One FakeClock at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace qv::platform {

class FakeClock {
public:
    explicit FakeClock(std::uint32_t start = 100000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t Now() const;
    void Set(std::uint32_t tick);
    void Advance(std::uint32_t ms);
    // Every SleepMs() request since construction (or the last ClearSleeps), in order.
    std::vector<std::uint32_t> Sleeps() const;
    void ClearSleeps();
};

}  // namespace qv::platform
