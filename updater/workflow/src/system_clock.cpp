// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The real clock: pauses sleep the calling thread, the time of day is local.
#include <chrono>
#include <ctime>
#include <thread>

#include "qv/portable/local_time.h"
#include "qv/updater/workflow_clock.h"

namespace qv::updater {

namespace {

class RealClock final : public WorkflowClock {
public:
    void Pause(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    TimeOfDay Now() override {
        const std::time_t now = std::time(nullptr);
        const std::optional<std::tm> local = portable::LocalTime(now);
        if (!local) return {};
        return {local->tm_hour, local->tm_min, local->tm_sec};
    }
};

}  // namespace

WorkflowClock& SystemClock() {
    static RealClock clock;
    return clock;
}

}  // namespace qv::updater
