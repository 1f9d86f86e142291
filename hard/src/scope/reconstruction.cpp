// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/reconstruction.h"

#include "qv/common/edge_search.h"
#include "scope/division_scales.h"
#include "scope/setting_value_codec.h"

namespace qv::hard {

namespace {

// Works out where a caller's window of real-length points sits inside a longer sin(x)/x-stretched
// record, and produces that record. InterpolationRatio sets the stretch, and the length, extent
// and default-start formulas all follow from it and from the record's fixed capacity.
// SincInterpolate fills the work buffer, and FindTriggerPoint then searches that buffer, so the
// stretch has to come first and use the same ratio and length. ClampWindowStart bounds a start
// before it serves as a copy offset. The one state kept between calls is the tap table in
// SincTableCache.
constexpr double kWork = kInterpWorkPoints;

std::int64_t Trunc64(double value) {
    // NaN is the one value unequal to itself; it becomes 0, because casting it to an integer is
    // undefined.
    if (!(value == value)) return 0;
    // 9.0e18 lies just below 2^63 (about 9.22e18), so the casts here stay in range.
    if (value >= 9.0e18) return static_cast<std::int64_t>(9.0e18);
    if (value <= -9.0e18) return static_cast<std::int64_t>(-9.0e18);
    return static_cast<std::int64_t>(value);
}

}  // namespace

double InterpolationRatio(std::uint8_t timeDiv, int channels) {
    // At 500 ns/div the instrument samples two channels at 1e8/s.
    if (timeDiv == 6 && channels == 2) return 2.0;
    // 0.25 is samples per nanosecond, shared by the channels. At 200 ns/div with two channels: 200
    // / 50 = 4 points per sample.
    return channels * 100 / (NanosecondsPerDivision(timeDiv) * 0.25);
}

bool ReconstructLengthFits(std::uint32_t length, double ratio) {
    return length >= kMinReconstructLength && length <= kWork - 1 - ratio;
}

std::int32_t DefaultWindowStart(std::uint32_t length, double ratio, double triggerHPos) {
    const double l = length;
    // This is the extent (l - 21) * ratio minus the window length, split by the trigger fraction.
    // Length 1000, ratio 2, fraction 0.5: (1000 - 42) * 0.5 = 479. Very short windows give a
    // negative start.
    if (l * ratio - 1 < kWork) return TruncToInt32((l * (ratio - 1) - 21 * ratio) * triggerHPos);
    return TruncToInt32((kWork - l - ratio) * triggerHPos);
}

std::int32_t InterpolatedExtent(std::uint32_t length, double ratio) {
    const double l = length;
    if (l * ratio + 1 < kWork) return TruncToInt32((l - 21) * ratio);
    return TruncToInt32(kWork - ratio);
}

std::int32_t FindTriggerPoint(const std::int16_t* work, double triggerHPos, bool falling,
                              std::uint8_t level, std::uint32_t length, double ratio) {
    const std::int64_t extent = InterpolatedExtent(length, ratio);
    const double h = triggerHPos;
    const double before = length * h;
    // The search leaves room for the part of the window before the trigger, and `last` does the
    // same for the part after it. Length 1000, ratio 2, fraction 0.5: extent 1958, search from 501
    // to 1456.
    const std::int64_t first = Trunc64(before) + 1;
    const std::int64_t last = extent - Trunc64((1 - h) * length + 2);
    const auto target = static_cast<std::int16_t>(255 - level);
    const qv::common::EdgeHit edge = qv::common::find_edge<std::int16_t>(
        work, kInterpWorkPoints, first, last, target,
        falling ? qv::common::EdgeSlope::Falling : qv::common::EdgeSlope::Rising);
    std::int64_t trigger = edge.index;
    // Without a crossing the trigger falls back to the fraction of the extent, 1958 * 0.5 + 1 =
    // 980 in the same example, which gives start 480. A miss that still carries a nonzero index
    // keeps that index.
    if (!edge.hit && edge.index == 0) trigger = Trunc64(extent * h + 1);
    std::int64_t start = trigger - Trunc64(before + 0.5);
    // Keep the whole window before the end of the interpolated data.
    if (static_cast<std::uint32_t>(start + length) >= static_cast<std::uint32_t>(extent)) {
        // Negative when the extent is not longer than the window; ClampWindowStart turns such a
        // start into 0.
        start = extent - length - 1;
    }
    return static_cast<std::int32_t>(start);
}

std::uint32_t ClampWindowStart(std::int64_t start, std::uint32_t length) {
    const std::int64_t highest = static_cast<std::int64_t>(kInterpWorkPoints) - length;
    // The upper bound goes first so that the lower one has the last word and the result cannot
    // wrap when cast to unsigned.
    if (start > highest) start = highest;
    if (start < 0) start = 0;
    return static_cast<std::uint32_t>(start);
}

const qv::common::SincTaps& SincTableCache::ForRatio(double ratio) {
    // built_ covers the first call, when the ratio held by taps_ does not yet stand for a built
    // table. The returned reference points into the cache, so a later call with another ratio
    // changes the taps behind it.
    if (!built_ || taps_.ratio() != ratio) {
        taps_.build(ratio);
        built_ = true;
    }
    return taps_;
}

void SincInterpolate(const std::int16_t* src, std::int16_t* work, double triggerHPos, double ratio,
                     std::uint32_t length, SincTableCache& table) {
    const qv::common::SincTaps& taps = table.ForRatio(ratio);
    qv::common::sinc_interpolate<std::int16_t>(src, length, work, kInterpWorkPoints, ratio,
                                               triggerHPos, taps);
}

}  // namespace qv::hard
