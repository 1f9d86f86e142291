// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The sin(x)/x fill written the plain way, straight from its definition: one output point
// at a time, a row-major table, every sample read through the clamp. Tests and benchmarks
// hold the fast kernel to it bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::common::reference {

constexpr std::int64_t kWindow = 73728;

template <class S>
void sinc_fill(const S* src, std::uint32_t L, S* dst, double x, double f, const double* table, std::size_t rows) {
    if (L == 0 || !(x > 0.0)) return;
    auto s = [&](std::int64_t idx) -> S {
        return static_cast<std::uint32_t>(idx) < L ? src[static_cast<std::uint32_t>(idx)] : src[L - 1];
    };
    auto put = [&](std::int64_t idx, S v) {
        if (idx >= 0 && idx < kWindow) dst[idx] = v;
    };
    std::int64_t c = 0;
    std::int64_t n = 0;
    if (L * x + 1 < 73728) {
        c = 10;
        n = static_cast<std::int64_t>(L) - 20;
        for (std::int64_t i = 0; i < n; ++i) put(static_cast<std::int64_t>(i * x), s(10 + i));
    } else {
        const std::int64_t first = static_cast<std::int64_t>((L - 73728 / x) * f);
        const std::int64_t last = static_cast<std::int64_t>((1 - f) * 73728 / x + L * f - 1);
        std::int64_t shift = 0;
        if (static_cast<std::uint32_t>(first) < 10)
            shift = 10 - first;
        else if (static_cast<std::uint32_t>(73727 - last) < 10)
            shift = 73717 - last;
        c = first + shift;
        n = last - first;
        for (std::int64_t i = 0; i <= n; ++i) put(static_cast<std::int64_t>(i * x), s(c + i));
    }
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t a = static_cast<std::int64_t>(i * x);
        const std::int64_t b = static_cast<std::int64_t>((i + 1) * x);
        for (std::int64_t k = 1; k <= b - a - 1; ++k) {
            if (s(c + i) % 255 == 0 && s(c + i + 1) % 255 == 0) {
                put(a + k, s(c + i));
            } else if (static_cast<std::size_t>(k - 1) < rows) {
                double sum = 0.0;
                for (int j = -10; j <= 10; ++j) sum += s(c + i + j) * table[(k - 1) * 21 + j + 10];
                put(a + k, static_cast<S>(static_cast<std::int32_t>(sum)));
            }
        }
    }
}

}  // namespace qv::common::reference
