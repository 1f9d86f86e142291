// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A sine of our own, so that the sin(x)/x weights are the same bits on every platform:
// C libraries differ in the last bit of sin (one uses the x87 fsin, whose pi has 66 bits),
// and a weight's last bit reaches the interpolated samples.
//
// correct_sine(a) evaluates sin(a) in double-double arithmetic (about 106 bits) and
// rounds once to the nearest double. Its error before that rounding is below
// kCorrectSineErrorBound * |sin(a)| for |a| <= kCorrectSineLimit (docs/numerics.md gives
// the bound's parts), so the result is the correctly rounded sine whenever the
// double-double value lies farther than that from the midpoint between two doubles.
// correct_sine_is_certain() reports this; the test of this file shows it holds for every
// argument the libraries' own sinc tables meet, and that the result equals glibc's sin
// and a 113-bit reference there, bit for bit.
//
// Only plain additions and multiplications of doubles are used, each rounded once: the
// build keeps them unfused (-ffp-contract=off) and in SSE2 registers (no x87 extended
// precision, checked below).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(FLT_EVAL_METHOD == 0, "double-double arithmetic needs doubles rounded as doubles (SSE2 math)");

namespace qv::common {

// Largest |a| whose reduction by pi/2 stays exact in the steps below (n * 33-bit piece).
inline constexpr double kCorrectSineLimit = 1048576.0;
// Relative error bound of the double-double sine before its final rounding.
inline constexpr double kCorrectSineErrorBound = 0x1p-96;

namespace correct_sine_detail {

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2.
struct Wide {
    double hi;
    double lo;
};

constexpr Wide two_sum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Needs |a| >= |b| (or a == 0).
constexpr Wide quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's split: a == hi + lo with each half of 26 bits, so their products are exact.
constexpr Wide split(double a) {
    const double t = 134217729.0 * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

constexpr Wide two_product(double a, double b) {
    const double p = a * b;
    const Wide x = split(a);
    const Wide y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr Wide add(Wide a, Wide b) {
    Wide s = two_sum(a.hi, b.hi);
    const Wide t = two_sum(a.lo, b.lo);
    s = quick_two_sum(s.hi, s.lo + t.hi);
    return quick_two_sum(s.hi, s.lo + t.lo);
}

constexpr Wide negate(Wide a) { return {-a.hi, -a.lo}; }

constexpr Wide multiply(Wide a, Wide b) {
    const Wide p = two_product(a.hi, b.hi);
    return quick_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr Wide divide(Wide a, double b) {
    const double q1 = a.hi / b;
    Wide r = add(a, negate(two_product(q1, b)));
    const double q2 = r.hi / b;
    r = add(r, negate(two_product(q2, b)));
    return add(quick_two_sum(q1, q2), Wide{r.hi / b, 0.0});
}

// Taylor coefficients (-1)^i / (2i + first)!: first = 1 for the sine, 0 for the cosine.
// Fourteen sine and fifteen cosine terms leave a truncation below 2^-112 on |r| <= pi/4.
inline constexpr int kSineTerms = 14;
inline constexpr int kCosineTerms = 15;

struct Series {
    Wide c[kCosineTerms];
};

constexpr Series taylor(int first, int terms) {
    Series s{};
    Wide term{1.0, 0.0};
    for (int n = 2; n <= first; ++n) term = divide(term, n);
    for (int i = 0; i < terms; ++i) {
        s.c[i] = i % 2 == 0 ? term : negate(term);
        const int n = 2 * i + first;
        term = divide(divide(term, n + 1), n + 2);
    }
    return s;
}

inline constexpr Series kSine = taylor(1, kSineTerms);
inline constexpr Series kCosine = taylor(0, kCosineTerms);

// pi/2 in four pieces; the first three have 33 significant bits, so n times each is exact
// for |n| < 2^20.
inline constexpr double kHalfPi1 = 0x1.921fb544p+0;
inline constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
inline constexpr double kHalfPi3 = 0x1.3198a2ep-69;
inline constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;

inline Wide polynomial(const Series& s, int terms, Wide z) {
    Wide p = s.c[terms - 1];
    for (int i = terms - 2; i >= 0; --i) p = add(multiply(p, z), s.c[i]);
    return p;
}

// a - n * pi/2 for the nearest integer n, and n modulo 4.
struct Reduced {
    Wide r;
    int quadrant;
};

inline Reduced reduce(double a) {
    const double t = a * 0.63661977236758138;  // 2/pi; any nearby n serves
    const auto n = static_cast<std::int64_t>(t >= 0.0 ? t + 0.5 : t - 0.5);
    const double dn = static_cast<double>(n);
    Wide r = two_sum(a, -(dn * kHalfPi1));
    r = add(r, Wide{-(dn * kHalfPi2), 0.0});
    r = add(r, Wide{-(dn * kHalfPi3), 0.0});
    r = add(r, negate(two_product(dn, kHalfPi4)));
    return {r, static_cast<int>(n & 3)};
}

// sin(a) before its rounding to a double.
inline Wide wide_sine(double a) {
    const Reduced red = reduce(a);
    const Wide z = multiply(red.r, red.r);
    const Wide s = red.quadrant % 2 == 0 ? multiply(red.r, polynomial(kSine, kSineTerms, z))
                                         : polynomial(kCosine, kCosineTerms, z);
    return red.quadrant >= 2 ? negate(s) : s;
}

}  // namespace correct_sine_detail

// The sine of `a`, correctly rounded where correct_sine_is_certain(a) (see above). Beyond
// kCorrectSineLimit, and for infinities and NaN, the C library's sin answers (no table
// argument comes near: they lie within +-11 pi).
inline double correct_sine(double a) {
    if (a == 0.0) return a;  // keeps the sign of a zero
    if (!(std::fabs(a) <= kCorrectSineLimit)) return std::sin(a);
    const correct_sine_detail::Wide s = correct_sine_detail::wide_sine(a);
    return s.hi + s.lo;
}

// True when the double-double sine of `a` is farther from a rounding boundary than its
// error bound, so that correct_sine(a) is proven correctly rounded.
inline bool correct_sine_is_certain(double a) {
    if (a == 0.0) return true;
    if (!(std::fabs(a) <= kCorrectSineLimit)) return false;
    const correct_sine_detail::Wide s = correct_sine_detail::wide_sine(a);
    const double hi = s.hi + s.lo;
    const double rest = (s.hi - hi) + s.lo;  // exact: s - hi
    const double above = std::nextafter(hi, INFINITY) - hi;
    const double below = hi - std::nextafter(hi, -INFINITY);
    const double margin = 2.0 * kCorrectSineErrorBound * std::fabs(hi);
    return above * 0.5 - rest > margin && rest + below * 0.5 > margin;
}

}  // namespace qv::common
