// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <vector>

#include "capture.h"
#include "utilities.h"

namespace qv::soft {

namespace {

// For each centre j < outCount, the extreme (by `better`) of values[max(0, j - r) ..
// min(size - 1, j + r)], or `fallback` when that range is empty. One pass with a
// monotonic queue of indices, so a whole-record radius costs no more than a small one.
template <class Better>
std::vector<std::int16_t> sliding_extreme(const std::vector<std::int16_t>& values, std::size_t size,
                                          std::size_t outCount, std::uint64_t r, Better better,
                                          const std::vector<std::int16_t>& fallback) {
    std::vector<std::int16_t> out(outCount);
    // Each index enters the queue once: a vector with a moving head holds it.
    std::vector<std::size_t> q(size);
    std::size_t head = 0;
    std::size_t tail = 0;
    std::size_t next = 0;
    for (std::size_t j = 0; j < outCount; ++j) {
        while (next < size && next <= j + r) {
            while (tail > head && !better(values[q[tail - 1]], values[next])) --tail;
            q[tail++] = next++;
        }
        while (tail > head && q[head] + r < j) ++head;
        out[j] = tail > head ? values[q[head]] : fallback[j];
    }
    return out;
}

}  // namespace

void pass_fail_mask(const std::int16_t* samples, std::uint32_t count, std::int16_t* mask, float hTol, float vTol) {
    if (count == 0) return;
    // Tolerances are 32-bit quantities: a product beyond that range (an infinite
    // tolerance) counts as its nearest end, so the limits below stay in 64 bits.
    const std::int64_t w = trunc_i32(static_cast<double>(hTol) * 100.0);
    const std::int64_t v = trunc_i32(static_cast<double>(vTol) * 31.0);
    std::vector<std::int16_t> upper(count);
    std::vector<std::int16_t> lower(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        upper[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((samples[i] + v) & 0xFFFF));
        lower[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((samples[i] - v) & 0xFFFF));
    }
    // Point k spreads U(k) to every point less than w away, except backward onto point 0,
    // and L(k - 1) backward / L(k) forward, so the last point's L spreads nowhere. For a
    // point j >= 1 that is the extreme over the window of radius w - 1 around it (lower
    // limits taken from points 0 .. count - 2 only, plus its own). The distance limit is
    // unsigned: a negative tolerance covers the whole record.
    const std::uint64_t limit = static_cast<std::uint32_t>(static_cast<std::uint64_t>(w) & 0xFFFFFFFFu);
    std::vector<std::int16_t> up = upper;
    std::vector<std::int16_t> low = lower;
    if (limit >= 2 && count >= 2) {
        const std::uint64_t r = std::min<std::uint64_t>(limit - 1, count);
        auto higher = [](std::int16_t a, std::int16_t b) { return a > b; };
        auto less = [](std::int16_t a, std::int16_t b) { return a < b; };
        up = sliding_extreme(upper, count, count, r, higher, upper);
        up[0] = upper[0];
        low = sliding_extreme(lower, count - 1u, count, r, less, lower);
        low[count - 1] = std::min(low[count - 1], lower[count - 1]);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        mask[2 * static_cast<std::size_t>(i)] = up[i];
        mask[2 * static_cast<std::size_t>(i) + 1] = low[i];
    }
}

bool pass_fail(const std::int16_t* mask, const std::int16_t* samples, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int16_t s = samples[i];
        if (s > mask[2 * static_cast<std::size_t>(i)] || s < mask[2 * static_cast<std::size_t>(i) + 1]) return false;
    }
    return true;
}

}  // namespace qv::soft
