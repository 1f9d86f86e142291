// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Channels read as logic lines: the threshold, the hysteresis band, and the
// lines packed into bytes.
#include <gtest/gtest.h>

#include "qv/decode/logic_threshold.h"

namespace qv::decode {
namespace {

// Half the hysteresis lies on each side of the threshold: 1.5 with 0.4 gives a band from 1.3 to
// 1.7, so 1.69 leaves a low line low, 1.71 raises it, 1.31 keeps it high and 1.29 drops it.
TEST(ThresholdLine, LevelChangesOnlyBeyondTheHysteresisBand) {
    struct Case {
        const char* what;
        LogicLevelRule rule;
        std::vector<double> volts;
        std::vector<std::uint8_t> levels;
    };
    // Sample order matters, since a voltage inside the band repeats the previous level: in the
    // third case 1.2 reads 1 as the first sample but 0 after 0.4.
    const Case cases[] = {
        {"ripple inside the band holds the level", {1.5, 0.4},
         {0.0, 1.6, 1.4, 1.69, 1.71, 1.4, 1.31, 1.29, 1.5, 3.0},
         {0, 0, 0, 0, 1, 1, 1, 0, 0, 1}},
        {"no hysteresis: the threshold itself holds", {1.0, 0.0},
         {0.5, 1.0, 1.01, 1.0, 0.99, 1.0},
         {0, 0, 1, 1, 0, 0}},
        {"the first sample reads against the threshold alone", {1.0, 1.0},
         {1.2, 0.6, 0.4, 1.2, 1.6},
         {1, 1, 0, 0, 1}},
        {"negative thresholds", {-2.0, 0.5},
         {-5.0, -1.8, -1.7, -2.2, -2.3},
         {0, 0, 1, 1, 0}},
        {"a negative hysteresis counts as none", {1.0, -3.0},
         {0.0, 1.5, 0.5},
         {0, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ThresholdLine(c.volts, c.rule), c.levels) << c.what;
    EXPECT_TRUE(ThresholdLine({}, LogicLevelRule{}).empty());
}

TEST(PackLines, LineKIsBitK) {
    // The third line is two samples short and adds 0 bits there, so the last sample packs to
    // 0b010.
    const std::vector<std::vector<std::uint8_t>> lines = {{1, 0, 1, 0}, {0, 0, 1, 1}, {1, 1}};
    EXPECT_EQ(PackLines(lines), (std::vector<std::uint8_t>{0b101, 0b100, 0b011, 0b010}));
    EXPECT_TRUE(PackLines({}).empty());
}

}  // namespace
}  // namespace qv::decode
