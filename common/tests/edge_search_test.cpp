// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/common/edge_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qc = qv::common;

namespace {

using U = std::vector<std::uint16_t>;

qc::EdgeHit search(const U& v, std::int64_t first, std::int64_t last, int target, qc::EdgeSlope slope) {
    return qc::find_edge<std::uint16_t>(v.data(), v.size(), first, last, static_cast<std::uint16_t>(target), slope);
}

TEST(EdgeSearch, RisingHitLandsInTheMiddleOfTheFlatRun) {
    // Level 128; the span starts on 120. Distances 8, 6, 4, 2 push +1 each, the first 128 hits.
    const U v = {0, 110, 120, 122, 124, 126, 128, 128, 128, 130, 140};
    const auto e = search(v, 2, 9, 128, qc::EdgeSlope::Rising);
    EXPECT_TRUE(e.hit);
    EXPECT_EQ(e.index, 6 + 1);  // run of three: 6 + 3 / 2
}

TEST(EdgeSearch, FallingMirror) {
    const U v = {0, 146, 136, 134, 132, 130, 128, 128, 127, 120};
    const auto e = search(v, 2, 9, 128, qc::EdgeSlope::Falling);
    EXPECT_TRUE(e.hit);
    EXPECT_EQ(e.index, 6 + 1);
}

TEST(EdgeSearch, WrongDirectionGivesNoCandidate) {
    const U v = {0, 140, 136, 132, 129, 127, 125, 120};
    EXPECT_EQ(search(v, 1, 7, 128, qc::EdgeSlope::Rising).index, 0);
    const auto falling = search(v, 1, 7, 128, qc::EdgeSlope::Falling);
    EXPECT_FALSE(falling.hit);  // the history never reaches -3 with distance 0
    EXPECT_EQ(falling.index, 4);  // 129: distance 1, the first smallest
}

TEST(EdgeSearch, RepeatedDistanceCountsOnce) {
    // 126 then 130: both distance 2. Had the second (a rising step) counted, the 128 at the
    // end would see three +1 steps and hit; it sees two and only becomes the candidate.
    const U v = {100, 126, 130, 200, 100, 128, 50};
    const auto e = search(v, 1, 6, 128, qc::EdgeSlope::Rising);
    EXPECT_FALSE(e.hit);
    EXPECT_EQ(e.index, 5);
    // The repeat is not a candidate either: the earlier 127 stays.
    const U w = {100, 126, 100, 127, 100, 127, 100};
    EXPECT_EQ(search(w, 1, 6, 128, qc::EdgeSlope::Rising).index, 3);
}

TEST(EdgeSearch, FirstSampleValueSeedsThePreviousDistance) {
    // The first sample is 3; a sample at distance 3 right after it is skipped as a repeat.
    const U v = {0, 3, 125, 126};
    const auto e = search(v, 1, 3, 128, qc::EdgeSlope::Rising);
    EXPECT_EQ(e.index, 3);
}

TEST(EdgeSearch, RunCountStopsAtTheBufferAndAtAHundred) {
    U v(300, 128);
    for (int i = 0; i < 6; ++i) v[i] = static_cast<std::uint16_t>(118 + 2 * i);  // 118..128 rising
    const auto capped = search(v, 1, 10, 128, qc::EdgeSlope::Rising);
    ASSERT_TRUE(capped.hit);
    EXPECT_EQ(capped.index, 5 + 50);
    const U shortRun = {118, 120, 122, 124, 126, 128, 128};
    const auto atEnd = search(shortRun, 1, 6, 128, qc::EdgeSlope::Rising);
    ASSERT_TRUE(atEnd.hit);
    EXPECT_EQ(atEnd.index, 5 + 1);
}

TEST(EdgeSearch, EmptyOrOutOfRangeSpansReadNothingOutside) {
    const U v = {120, 124, 128};
    EXPECT_EQ(search(v, 5, 4, 128, qc::EdgeSlope::Rising).index, 0);
    EXPECT_EQ(search(v, 0, 100, 128, qc::EdgeSlope::Rising).index, 2);  // clamped to 1 .. 2
    EXPECT_EQ(qc::find_edge<std::uint16_t>(v.data(), 0, 1, 1, 128, qc::EdgeSlope::Rising).index, 0);
}

TEST(EdgeSearch, SignedSamples) {
    const std::vector<std::int16_t> v = {-50, -3, -2, -1, 0, 0, 5};
    const auto e = qc::find_edge<std::int16_t>(v.data(), v.size(), 1, 6, 0, qc::EdgeSlope::Rising);
    // Signed comparisons: -50 < -3 is a rising step. Four +1 steps, then a run of two zeros.
    EXPECT_TRUE(e.hit);
    EXPECT_EQ(e.index, 4 + 1);
}

}  // namespace
