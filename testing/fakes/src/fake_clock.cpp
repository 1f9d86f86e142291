// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/fake_clock.h"

#include <atomic>
#include <mutex>

#include "qv/platform/clock.h"

namespace qv::platform {
namespace {

// Keeps the fake time and the record of sleeps at file scope, so that the plain functions
// installed as tick source and sleep can reach them. The constructor resets both before installing
// those functions, and the destructor passes null to both overrides.
std::atomic<std::uint32_t> g_now{0};
std::mutex g_mutex;
std::vector<std::uint32_t> g_sleeps;

std::uint32_t FakeTick() { return g_now.load(); }

void FakeSleep(std::uint32_t ms) {
    {
        std::lock_guard lock(g_mutex);
        g_sleeps.push_back(ms);
    }
    // The sleep returns at once and only moves the time. Unsigned addition wraps: 10 ms from
    // 4294967290 gives 4.
    g_now.fetch_add(ms);
}

}  // namespace

FakeClock::FakeClock(std::uint32_t start) {
    g_now.store(start);
    ClearSleeps();
    OverrideTickSource(&FakeTick);
    OverrideSleep(&FakeSleep);
}

FakeClock::~FakeClock() {
    OverrideTickSource(nullptr);
    OverrideSleep(nullptr);
}

std::uint32_t FakeClock::Now() const { return g_now.load(); }
void FakeClock::Set(std::uint32_t tick) { g_now.store(tick); }
void FakeClock::Advance(std::uint32_t ms) { g_now.fetch_add(ms); }

std::vector<std::uint32_t> FakeClock::Sleeps() const {
    std::lock_guard lock(g_mutex);
    return g_sleeps;
}

void FakeClock::ClearSleeps() {
    std::lock_guard lock(g_mutex);
    g_sleeps.clear();
}

}  // namespace qv::platform
