// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// 21-tap sin(x)/x interpolation shared by both libraries.
//
// How to use it (either library, any 16-bit sample type):
//
//   qv::common::SincTaps taps;
//   taps.build(ratio);                       // or taps.assign(rowMajorTable, rows)
//   std::size_t end = qv::common::sinc_interpolate<std::int16_t>(
//       src, length, work, kSincWindow, ratio, fraction, taps);
//
// - fill_sinc_table(ratio, table) writes the row-major table (row c - 1, column k + 10
//   holds sinc(c / ratio - k), for each c = 1, 2, ... while c < ratio); sinc_row_count
//   tells how many rows that is. This is the layout callers of the exported API see.
//   The kernel reads at most sinc_rows_used(ratio) of them (no gap is wider than the
//   window).
// - SincTaps holds the same weights tap-major, the layout the fast kernel reads. Build it
//   once per ratio and keep it (process-wide if you like: it is a plain value) or make
//   one per call from a caller's table with assign(). ratio() reports what it was built
//   for (0.0 when empty), so a keeper can rebuild only when the ratio changes.
// - sinc_interpolate places the real samples every `ratio` points into dst and fills the
//   gaps by the 21-tap convolution. Whole record when length * ratio + 1 < 73728,
//   otherwise the 73728-point window that keeps the trigger at `fraction` (0..1) of it
//   (a fraction beyond +-1e6, or NaN, or a negative or NaN ratio interpolates nothing;
//   a ratio of 0 places every real sample at point 0). WindowStartTest says how the
//   window's first source index is tested for its ten samples of filter margin.
//   Source reads at or beyond `length` (unsigned) read src[length - 1]; nothing is
//   written at or beyond dstCapacity. Returns one past the last point it may have
//   written (trunc(n * ratio) for the whole record, trunc(n * ratio) + 1 for the window).
//
// Every output point is bit-identical to the plain double loop
//   sum = 0; for k = -10..10: sum += double(s(k)) * row[k + 10]; out = Sample(int32(trunc(sum)))
// The fast path only runs several output points side by side; each point keeps that
// order of additions, and no multiply is fused with an add.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <type_traits>
#include <vector>

#include "qv/common/correct_sine.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define QV_COMMON_HAVE_AVX2_PATH 1
#else
#define QV_COMMON_HAVE_AVX2_PATH 0
#endif

namespace qv::common {

inline constexpr int kSincTaps = 21;
inline constexpr int kSincHalf = 10;
inline constexpr double kSincPi = 3.141592653589793;
// Points of the interpolation window (72 * 1024).
inline constexpr std::uint32_t kSincWindow = 73728;
// Largest trigger fraction accepted (in magnitude); anything beyond, or NaN, interpolates nothing.
inline constexpr double kSincMaxFraction = 1e6;

// Most rows a table can have: its bytes must fit the address space.
inline constexpr std::size_t kSincMaxRows = static_cast<std::size_t>(PTRDIFF_MAX) / (kSincTaps * sizeof(double));

// Number of table rows for `ratio`: the count of integers c with 1 <= c < ratio, that is
// ceil(ratio) - 1. A ratio whose table could not be held in memory has none.
inline std::size_t sinc_row_count(double ratio) {
    if (!(ratio > 1.0)) return 0;
    const double rows = std::ceil(ratio) - 1.0;
    if (!(rows <= static_cast<double>(kSincMaxRows))) return 0;
    return static_cast<std::size_t>(rows);
}

// Rows the interpolation reads: no gap between two placed samples is wider than the
// window, so rows past it are never needed.
inline std::size_t sinc_rows_used(double ratio) {
    const std::size_t rows = sinc_row_count(ratio);
    return rows < kSincWindow ? rows : kSincWindow;
}

// The argument pi * u of the weight of row c, tap k: u = c / ratio - k.
inline double sinc_argument(double ratio, std::size_t c, int k) {
    const double u = static_cast<double>(c) / ratio - static_cast<double>(k);
    return kSincPi * u;
}

// Writes the first `rows` rows of the table for `ratio`. The sine is our own, correctly
// rounded, so that every platform gives the same weights.
inline void fill_rows(double ratio, std::size_t rows, double* table) {
    for (std::size_t c = 1; c <= rows; ++c)
        for (int k = -kSincHalf; k <= kSincHalf; ++k) {
            const double a = sinc_argument(ratio, c, k);
            table[(c - 1) * kSincTaps + static_cast<std::size_t>(k + kSincHalf)] = correct_sine(a) / a;
        }
}

// Writes sinc_row_count(ratio) rows of 21 weights, row after row.
inline void fill_sinc_table(double ratio, double* table) { fill_rows(ratio, sinc_row_count(ratio), table); }

// The weights of a sinc table held tap-major: column(k)[r] is row r + 1, tap k - 10.
class SincTaps {
public:
    // Builds the weights the interpolation reads for `ratio` (same values as
    // fill_sinc_table, sinc_rows_used(ratio) rows).
    void build(double ratio) {
        const std::size_t rows = sinc_rows_used(ratio);
        std::vector<double> rowMajor(rows * kSincTaps);
        fill_rows(ratio, rows, rowMajor.data());
        assign(rowMajor.data(), rows);
        ratio_ = ratio;
    }
    // Copies `rows` rows of a row-major table (rows * 21 doubles are read).
    void assign(const double* table, std::size_t rows) {
        rows_ = rows;
        ratio_ = 0.0;
        data_.assign(rows * kSincTaps, 0.0);
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t k = 0; k < static_cast<std::size_t>(kSincTaps); ++k)
                data_[k * rows + r] = table[r * kSincTaps + k];
    }
    std::size_t rows() const { return rows_; }
    double ratio() const { return ratio_; }
    // Weights of tap index k (0..20, that is tap k - 10) for rows 1 .. rows().
    const double* column(std::size_t k) const { return data_.data() + k * rows_; }

private:
    std::vector<double> data_;
    std::size_t rows_ = 0;
    double ratio_ = 0.0;
};

// How the window's first source index is tested for its ten samples of filter margin.
enum class WindowStartTest {
    // As an unsigned 32-bit number: a first index below 0 counts as large and does not
    // move the window (QVHardDll).
    Unsigned,
    // As a signed number: every first index below 10 moves the window right (QVSoftDll).
    Signed,
};

// Where the real samples go: the first source index placed, and the number of gaps
// filled. `placed` real samples are placed (intervals, or intervals + 1 for the window).
struct SincLayout {
    bool window = false;
    std::int64_t start = 0;
    std::int64_t intervals = 0;
    std::int64_t placed = 0;
};

namespace detail {
// Truncation toward zero without undefined behaviour: NaN gives 0, out-of-range saturates.
// Equal to the plain cast for every value the cast is defined for.
inline std::int64_t sinc_to_i64(double v) {
    if (v != v) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}
}  // namespace detail

inline SincLayout sinc_layout(std::uint32_t length, double ratio, double fraction,
                              WindowStartTest startTest = WindowStartTest::Unsigned) {
    SincLayout out;
    // Fractions are 0..1 in use; far outside, positions would leave the 64-bit range.
    if (!(std::fabs(fraction) <= kSincMaxFraction)) return out;
    const double len = static_cast<double>(length);
    const double w = static_cast<double>(kSincWindow);
    if (len * ratio + 1.0 < w) {
        out.start = 10;
        out.intervals = static_cast<std::int64_t>(length) - 20;
        if (out.intervals < 0) out.intervals = 0;
        out.placed = out.intervals;
        return out;
    }
    out.window = true;
    const std::int64_t first = detail::sinc_to_i64((len - w / ratio) * fraction);
    const std::int64_t last = detail::sinc_to_i64((1.0 - fraction) * w / ratio + len * fraction - 1.0);
    std::int64_t shift = 0;
    // The last index's test is on an unsigned 32-bit value: only a last index in
    // 73718..73727 moves the window left.
    const bool firstNearStart = startTest == WindowStartTest::Signed ? first < 10
                                                                     : static_cast<std::uint32_t>(first) < 10u;
    if (firstNearStart)
        shift = 10 - first;
    else if (static_cast<std::uint32_t>(static_cast<std::int64_t>(kSincWindow) - 1 - last) < 10u)
        shift = static_cast<std::int64_t>(kSincWindow) - 11 - last;
    out.start = first + shift;
    out.intervals = last - first;
    if (out.intervals < 0) out.intervals = 0;
    out.placed = last - first + 1;
    if (out.placed < 0) out.placed = 0;
    return out;
}

namespace detail {

// double -> int32 the way the vector unit truncates: out-of-range and NaN give INT32_MIN.
inline std::int32_t sinc_trunc(double v) {
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<std::int32_t>(v);
    return INT32_MIN;
}

template <class Sample>
inline Sample sinc_store(std::int32_t v) {
    return static_cast<Sample>(static_cast<std::uint32_t>(v) & 0xFFFFu);
}

// One output point, the plain way.
inline double sinc_point(const double* s, const SincTaps& taps, std::size_t m) {
    double acc = s[0] * taps.column(0)[m];
    for (std::size_t k = 1; k < static_cast<std::size_t>(kSincTaps); ++k) {
        const double p = s[k] * taps.column(k)[m];
        acc = acc + p;
    }
    return acc;
}

// out[m] = trunc(sum over k of s[k] * row(m + 1)[k]) for m < count (count <= taps.rows()).
// Portable: eight points side by side, each with its own accumulator, so the adds of one
// point still come one after the other while the eight chains overlap.
template <class Sample>
inline void sinc_points_portable(const double* s, const SincTaps& taps, std::size_t count, Sample* out) {
    constexpr std::size_t kLanes = 8;
    std::size_t m = 0;
    for (; m + kLanes <= count; m += kLanes) {
        double acc[kLanes];
        const double* c0 = taps.column(0) + m;
        for (std::size_t l = 0; l < kLanes; ++l) acc[l] = s[0] * c0[l];
        for (std::size_t k = 1; k < static_cast<std::size_t>(kSincTaps); ++k) {
            const double* ck = taps.column(k) + m;
            const double sk = s[k];
            for (std::size_t l = 0; l < kLanes; ++l) {
                const double p = sk * ck[l];
                acc[l] = acc[l] + p;
            }
        }
        for (std::size_t l = 0; l < kLanes; ++l) out[m + l] = sinc_store<Sample>(sinc_trunc(acc[l]));
    }
    for (; m < count; ++m) out[m] = sinc_store<Sample>(sinc_trunc(sinc_point(s, taps, m)));
}

#if QV_COMMON_HAVE_AVX2_PATH
__attribute__((target("avx2"))) inline void sinc_store4_avx2(__m256d acc, void* out) {
    const __m128i v = _mm256_cvttpd_epi32(acc);
    // Keep the low 16 bits of each 32-bit lane (a wrap, not a saturation).
    const __m128i lo16 = _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1));
    _mm_storel_epi64(static_cast<__m128i*>(out), lo16);
}

// The same as sinc_points_portable, four points per register and four registers at once.
template <class Sample>
__attribute__((target("avx2"))) inline void sinc_points_avx2(const double* s, const SincTaps& taps,
                                                              std::size_t count, Sample* out) {
    static_assert(sizeof(Sample) == 2, "16-bit samples only");
    std::size_t m = 0;
    for (; m + 16 <= count; m += 16) {
        __m256d b = _mm256_set1_pd(s[0]);
        const double* c0 = taps.column(0) + m;
        __m256d a0 = _mm256_mul_pd(b, _mm256_loadu_pd(c0));
        __m256d a1 = _mm256_mul_pd(b, _mm256_loadu_pd(c0 + 4));
        __m256d a2 = _mm256_mul_pd(b, _mm256_loadu_pd(c0 + 8));
        __m256d a3 = _mm256_mul_pd(b, _mm256_loadu_pd(c0 + 12));
        for (std::size_t k = 1; k < static_cast<std::size_t>(kSincTaps); ++k) {
            b = _mm256_set1_pd(s[k]);
            const double* ck = taps.column(k) + m;
            a0 = _mm256_add_pd(a0, _mm256_mul_pd(b, _mm256_loadu_pd(ck)));
            a1 = _mm256_add_pd(a1, _mm256_mul_pd(b, _mm256_loadu_pd(ck + 4)));
            a2 = _mm256_add_pd(a2, _mm256_mul_pd(b, _mm256_loadu_pd(ck + 8)));
            a3 = _mm256_add_pd(a3, _mm256_mul_pd(b, _mm256_loadu_pd(ck + 12)));
        }
        sinc_store4_avx2(a0, out + m);
        sinc_store4_avx2(a1, out + m + 4);
        sinc_store4_avx2(a2, out + m + 8);
        sinc_store4_avx2(a3, out + m + 12);
    }
    for (; m + 4 <= count; m += 4) {
        __m256d a = _mm256_mul_pd(_mm256_set1_pd(s[0]), _mm256_loadu_pd(taps.column(0) + m));
        for (std::size_t k = 1; k < static_cast<std::size_t>(kSincTaps); ++k)
            a = _mm256_add_pd(a, _mm256_mul_pd(_mm256_set1_pd(s[k]), _mm256_loadu_pd(taps.column(k) + m)));
        sinc_store4_avx2(a, out + m);
    }
    if (m < count) {
        // The last few points one at a time: same arithmetic, same results.
        for (; m < count; ++m) out[m] = sinc_store<Sample>(sinc_trunc(sinc_point(s, taps, m)));
    }
}

inline bool sinc_cpu_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The last index j of [from, end) with point(j) == point(from), for a `point` that never
// decreases. Galloping, then bisection: a long run (ratios below 1) costs its logarithm.
template <class Point>
inline std::int64_t sinc_run_end(const Point& point, std::int64_t from, std::int64_t end) {
    const std::int64_t p = point(from);
    if (from + 1 >= end || point(from + 1) != p) return from;
    std::int64_t same = from + 1;  // point(same) == p
    std::int64_t other = end;      // first index known to differ, or end
    for (std::int64_t step = 1;; step *= 2) {
        if (end - same <= step) break;
        if (point(same + step) != p) {
            other = same + step;
            break;
        }
        same += step;
    }
    while (other - same > 1) {
        const std::int64_t mid = same + (other - same) / 2;
        if (point(mid) == p)
            same = mid;
        else
            other = mid;
    }
    return same;
}

template <class Sample>
inline void sinc_points(const double* s, const SincTaps& taps, std::size_t count, Sample* out,
                        bool allowVector) {
#if QV_COMMON_HAVE_AVX2_PATH
    if constexpr (sizeof(Sample) == 2) {
        if (allowVector && sinc_cpu_has_avx2()) {
            sinc_points_avx2(s, taps, count, out);
            return;
        }
    }
#endif
    (void)allowVector;
    sinc_points_portable(s, taps, count, out);
}

}  // namespace detail

// Interpolates `src` (length samples) into dst; see the top of this file.
// allowVector = false forces the portable kernel (tests and benchmarks compare the two).
template <class Sample>
std::size_t sinc_interpolate(const Sample* src, std::uint32_t length, Sample* dst, std::size_t dstCapacity,
                             double ratio, double fraction, const SincTaps& taps, bool allowVector = true,
                             WindowStartTest startTest = WindowStartTest::Unsigned) {
    static_assert(std::is_integral_v<Sample>, "integer samples");
    if (length == 0 || !(ratio >= 0.0) || !(std::fabs(fraction) <= kSincMaxFraction)) return 0;
    const SincLayout lay = sinc_layout(length, ratio, fraction, startTest);
    const std::uint32_t lastIndex = length - 1;
    auto at = [&](std::int64_t i) -> Sample {
        const std::uint32_t u = static_cast<std::uint32_t>(i);
        return src[u < length ? u : lastIndex];
    };
    auto point = [&](std::int64_t i) -> std::int64_t { return detail::sinc_to_i64(static_cast<double>(i) * ratio); };

    // Points never decrease with i (the ratio is not negative). Where several samples share
    // a point (ratios below 1) the last one placed stands, and only the last interval of
    // such a run can have a gap: each run is taken in one step, so the work follows the
    // points written, not the record's length. Past the buffer nothing more lands in it.
    for (std::int64_t i = 0; i < lay.placed; ++i) {
        const std::int64_t p = point(i);
        if (p < 0 || static_cast<std::uint64_t>(p) >= dstCapacity) break;
        i = detail::sinc_run_end(point, i, lay.placed);
        dst[p] = at(lay.start + i);
    }

    double s[kSincTaps];
    for (std::int64_t i = 0; i < lay.intervals; ++i) {
        i = detail::sinc_run_end(point, i, lay.intervals);
        const std::int64_t lo = point(i);
        if (lo < 0 || static_cast<std::uint64_t>(lo) + 1 >= dstCapacity) break;
        const std::int64_t hi = point(i + 1);
        if (hi - lo <= 1) continue;
        std::size_t count = static_cast<std::size_t>(hi - lo - 1);
        if (count > dstCapacity - static_cast<std::size_t>(lo) - 1) count = dstCapacity - static_cast<std::size_t>(lo) - 1;
        const std::int64_t base = lay.start + i;
        const Sample p = at(base);
        const Sample q = at(base + 1);
        Sample* out = dst + lo + 1;
        if (p % 255 == 0 && q % 255 == 0) {
            for (std::size_t m = 0; m < count; ++m) out[m] = p;
            continue;
        }
        // A phase with no row (only through rounding, for ratios within an ulp or two of an
        // integer) is left unwritten rather than read past the table.
        if (count > taps.rows()) count = taps.rows();
        for (int k = 0; k < kSincTaps; ++k) s[k] = static_cast<double>(at(base + k - kSincHalf));
        detail::sinc_points(s, taps, count, out, allowVector);
    }
    std::int64_t end = point(lay.intervals);
    if (lay.window && end < INT64_MAX) ++end;
    return end > 0 ? static_cast<std::size_t>(end) : 0;
}

}  // namespace qv::common
