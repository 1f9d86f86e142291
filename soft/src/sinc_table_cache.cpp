// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "sinc_table_cache.h"

#include <list>
#include <mutex>
#include <vector>

#include "qv/common/sinc.h"

namespace qv::soft {

namespace {

struct FactorTable {
    double x;
    std::vector<double> weights;
};

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

// A list, so that a table handed out stays where it is while others are added.
std::list<FactorTable>& cache() {
    static std::list<FactorTable> tables;
    return tables;
}

}  // namespace

const double* cached_sinc_table(double x) {
    const std::lock_guard<std::mutex> lock(cache_mutex());
    for (const FactorTable& t : cache())
        if (t.x == x) return t.weights.data();
    FactorTable& t = cache().emplace_back(FactorTable{x, std::vector<double>(common::sinc_row_count(x) * common::kSincTaps + 1)});
    common::fill_sinc_table(x, t.weights.data());
    return t.weights.data();
}

}  // namespace qv::soft
