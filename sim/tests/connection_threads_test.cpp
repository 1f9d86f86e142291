// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/connection_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qv::sim {
namespace {

TEST(ConnectionThreads, FinishedThreadsAreJoinedWhenTheNextStarts) {
    ConnectionThreads threads;
    for (int i = 0; i < 5; ++i) threads.Start([] {});
    // Without joining, every start below would add to the count; with it the
    // count falls back as soon as the earlier threads have finished.
    bool joined = false;
    for (int tries = 0; tries < 200 && !joined; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        threads.Start([] {});
        joined = threads.size() <= 2;
    }
    EXPECT_TRUE(joined) << threads.size() << " threads still held";
    threads.JoinAll();
    EXPECT_EQ(threads.size(), 0u);
}

}  // namespace
}  // namespace qv::sim
