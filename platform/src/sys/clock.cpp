// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace qv::platform {
namespace {

// Gives the program its millisecond tick count and its sleep, each through a replaceable function
// pointer. TickCount and SleepMs load their pointer on every call and fall back to the monotonic
// clock and nanosleep while it is null, so passing null to an override restores the system
// behaviour.
std::uint32_t RealTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // Wraps to 0 after 2^32 ms, about 49.7 days, so elapsed time has to be an unsigned difference.
    return static_cast<std::uint32_t>(ms);
}

void RealSleep(std::uint32_t ms) {
    timespec rest{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // An interrupted nanosleep leaves the unslept time in rest, so the loop sleeps only the
    // remainder.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

std::atomic<TickSource> g_tickSource{nullptr};
std::atomic<SleepFunction> g_sleep{nullptr};

}  // namespace

std::uint32_t TickCount() {
    // Loaded once, so an override between test and call cannot turn the pointer null.
    const TickSource source = g_tickSource.load(std::memory_order_acquire);
    return source ? source() : RealTickCount();
}

void SleepMs(std::uint32_t ms) {
    const SleepFunction sleep = g_sleep.load(std::memory_order_acquire);
    if (sleep) {
        sleep(ms);
    } else {
        RealSleep(ms);
    }
}

void OverrideTickSource(TickSource source) { g_tickSource.store(source, std::memory_order_release); }
void OverrideSleep(SleepFunction sleep) { g_sleep.store(sleep, std::memory_order_release); }

}  // namespace qv::platform
