// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "sinc_table_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "qv/common/sinc.h"

namespace {

TEST(SincTableCache, HoldsTheFilledTableOncePerFactorForEveryThread) {
    for (const double x : {125.0, 5.0, 250.0}) {
        std::vector<double> want(qv::common::sinc_row_count(x) * 21);
        qv::common::fill_sinc_table(x, want.data());
        const double* got = qv::soft::cached_sinc_table(x);
        EXPECT_EQ(std::memcmp(got, want.data(), want.size() * sizeof(double)), 0) << x;
        EXPECT_EQ(qv::soft::cached_sinc_table(x), got) << x;
    }
    // Threads asking for a factor not seen yet all get the one table.
    std::vector<const double*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = qv::soft::cached_sinc_table(12.5); });
    for (auto& t : threads) t.join();
    for (const double* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_NE(seen[0], qv::soft::cached_sinc_table(125.0));
}

}  // namespace
